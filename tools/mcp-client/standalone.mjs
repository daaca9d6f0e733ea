// Drives `veltrix-mcp --sim` with the official MCP TypeScript client, over
// stdio or over the streamable HTTP transport, and prints what it saw as one
// JSON document: the tools listed, a scan of the simulated bench, with
// VELTRIX_ASK_LOAD=1 a load the technician's question (answered yes) comes
// before, a watch cancelled by the client, and a ping after it.
//
//   node standalone.mjs stdio <program> [argument...]
//   node standalone.mjs http <url> <password>

import './web-crypto.mjs';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { ElicitRequestSchema } from '@modelcontextprotocol/sdk/types.js';
import { AjvJsonSchemaValidator } from '@modelcontextprotocol/sdk/validation/ajv';
import Ajv2020 from 'ajv/dist/2020.js';
import addFormats from 'ajv-formats';

const [mode, ...rest] = process.argv.slice(2);
const ajv = new Ajv2020({ strict: false, validateFormats: true, allErrors: true });
addFormats(ajv);
const client = new Client({ name: 'veltrix-tests', version: '1.0.0' },
                          { capabilities: { elicitation: { form: {} } },
                            jsonSchemaValidator: new AjvJsonSchemaValidator(ajv) });
const questions = [];
client.setRequestHandler(ElicitRequestSchema, async (request) => {
  questions.push(request.params.message);
  return { action: 'accept', content: {} };
});
const transport = mode === 'http'
  ? new StreamableHTTPClientTransport(new URL(rest[0]), {
      requestInit: { headers: { Authorization: `Bearer ${rest[1]}` } } })
  : new StdioClientTransport({ command: rest[0], args: rest.slice(1), env: process.env, stderr: 'ignore' });
const out = {};
const attempt = async (name, fn) => {
  try {
    out[name] = { ok: await fn() };
  } catch (e) {
    out[name] = { error: { name: e.name ?? null, code: e.code ?? null, message: String(e.message) } };
  }
};
await client.connect(transport);
out.serverName = client.getServerVersion()?.name ?? null;
out.session = mode === 'http' ? typeof transport.sessionId : null;
await attempt('tools', async () => (await client.listTools()).tools.map((t) => t.name));
await attempt('scan', async () => {
  const r = await client.callTool({ name: 'scan', arguments: {} }, undefined, { timeout: 600000 });
  return { isError: r.isError ?? false, scanned: r.structuredContent?.scanned?.length ?? null,
           text: r.isError ? r.content?.[0]?.text : undefined };
});
if (process.env.VELTRIX_ASK_LOAD === '1') await attempt('load', async () => {
  const r = await client.callTool({ name: 'load', arguments: { uid: '4D50:0A1B2C3D', seconds: 1, interval_ms: 200 } },
                                  undefined, { timeout: 120000 });
  return { isError: r.isError ?? false, questions: questions.length,
           text: r.isError ? r.content?.[0]?.text : undefined };
});
await attempt('cancelled', async () => {
  const controller = new AbortController();
  setTimeout(() => controller.abort('enough'), 300);
  const started = Date.now();
  try {
    await client.callTool({ name: 'monitor', arguments: { uid: '4D50:0A1B2C3D', seconds: 600 } }, undefined,
                          { signal: controller.signal, timeout: 600000 });
    return 'answered';
  } catch (e) {
    return Date.now() - started < 60000 ? 'aborted' : 'late';
  }
});
await attempt('ping', () => client.ping());
if (mode === 'http') await attempt('terminate', () => transport.terminateSession());
await client.close();
process.stdout.write(JSON.stringify(out));
