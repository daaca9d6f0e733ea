// Drives a bench tool server over stdio with the official MCP TypeScript
// client and prints what it saw as one JSON document. The client checks
// every structured answer against the tool's output schema with a JSON
// Schema 2020-12 validator (the default one reads draft-07 only).
//
//   node client.mjs <server program> [server argument...]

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
await client.close();
process.stdout.write(JSON.stringify(out));
