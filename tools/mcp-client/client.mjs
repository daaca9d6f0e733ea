// Drives a bench tool server over stdio with the official MCP TypeScript
// client and prints what it saw as one JSON document. The client checks
// every structured answer against the tool's output schema with a JSON
// Schema 2020-12 validator (the default one reads draft-07 only).
//
//   node client.mjs <server program> [server argument...]
//
// With VELTRIX_CLIENT_SCRIPT naming a JSON file {"calls": [{"key", "tool",
// "arguments"}], "reads": [uri]}, it also lists the resources, reads each
// of `reads` and makes each call, reported under "resources", "reads" and
// "calls".

import './web-crypto.mjs';
import { readFileSync } from 'node:fs';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { AjvJsonSchemaValidator } from '@modelcontextprotocol/sdk/validation/ajv';
import Ajv2020 from 'ajv/dist/2020.js';
import addFormats from 'ajv-formats';

const [program, ...args] = process.argv.slice(2);
const ajv = new Ajv2020({ strict: false, validateFormats: true, allErrors: true });
addFormats(ajv);
const client = new Client({ name: 'veltrix-tests', version: '1.0.0' },
                          { jsonSchemaValidator: new AjvJsonSchemaValidator(ajv) });
const transport = new StdioClientTransport({ command: program, args, env: process.env, stderr: 'inherit' });
const out = {};
const attempt = async (name, fn) => {
  try {
    out[name] = { ok: await fn() };
  } catch (e) {
    out[name] = { error: { code: e.code ?? null, message: String(e.message) } };
  }
};
await client.connect(transport);
out.serverVersion = client.getServerVersion();
out.capabilities = client.getServerCapabilities();
out.instructions = client.getInstructions();
await attempt('listTools', async () => (await client.listTools()).tools);
await attempt('interrupted', () => client.callTool({ name: 'interrupted', arguments: {} }));
await attempt('interruptedWithArguments',
              () => client.callTool({ name: 'interrupted', arguments: { uid: 5, anything: [null] } }));
await attempt('scan', () => client.callTool({ name: 'scan', arguments: {} }));
await attempt('ping', () => client.ping());
await attempt('templatesList', () => client.listResourceTemplates());
const script = process.env.VELTRIX_CLIENT_SCRIPT;
if (script) {
  const { calls = [], reads = [] } = JSON.parse(readFileSync(script, 'utf8'));
  await attempt('resources', async () => (await client.listResources()).resources);
  const results = { calls: {}, reads: {} };
  for (const uri of reads) {
    await attempt('read', () => client.readResource({ uri }));
    results.reads[uri] = out.read;
  }
  for (const { key, tool, arguments: args } of calls) {
    await attempt('call', () => client.callTool({ name: tool, arguments: args }));
    results.calls[key] = out.call;
  }
  delete out.read;
  delete out.call;
  Object.assign(out, results);
}
await client.close();
process.stdout.write(JSON.stringify(out));
