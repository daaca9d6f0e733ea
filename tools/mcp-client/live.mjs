// Drives the live tools of a bench tool server over stdio with the official
// MCP TypeScript client and prints what it saw as one JSON document. Every
// structured answer is checked by the client against the tool's output
// schema (JSON Schema 2020-12).
//
//   node live.mjs <scenario> <call JSON> <server program> [server argument...]
//
// Scenarios: "accept" and "decline" declare form elicitation and answer the
// technician's question so; "plain" declares none; "abort" declares none and
// aborts the call through its signal after ABORT_AFTER_MS (default 1500),
// then waits WAIT_AFTER_MS (default 500) before closing. With ABORT_WHEN_MARKED
// naming the server's running-task markers folder, the call is aborted as soon
// as its task is marked there instead, and the client closes as soon as the
// marker is gone again (the task ended), each within 60 s.
//
// The call JSON may also be an array of calls, made one after the other in
// the one session (each aborted in turn under "abort"); what each saw is then
// in `calls`, in order, each with the questions asked during it and its
// result or error.

import './web-crypto.mjs';
import { readdirSync } from 'node:fs';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { ElicitRequestSchema } from '@modelcontextprotocol/sdk/types.js';
import { AjvJsonSchemaValidator } from '@modelcontextprotocol/sdk/validation/ajv';
import Ajv2020 from 'ajv/dist/2020.js';
import addFormats from 'ajv-formats';

const [scenario, callJson, program, ...args] = process.argv.slice(2);
const call = JSON.parse(callJson);
const ajv = new Ajv2020({ strict: false, validateFormats: true, allErrors: true });
addFormats(ajv);
const asks = scenario === 'accept' || scenario === 'decline';
const client = new Client({ name: 'veltrix-live-tests', version: '1.0.0' }, {
  capabilities: asks ? { elicitation: { form: {} } } : {},
  jsonSchemaValidator: new AjvJsonSchemaValidator(ajv),
});
const out = { questions: [] };
if (asks) {
  client.setRequestHandler(ElicitRequestSchema, async (request) => {
    out.questions.push(request.params);
    return scenario === 'accept' ? { action: 'accept', content: {} } : { action: 'decline' };
  });
}
const transport = new StdioClientTransport({ command: program, args, env: process.env, stderr: 'inherit' });
await client.connect(transport);
out.tools = (await client.listTools()).tools.map((t) => t.name);
const markers = process.env.ABORT_WHEN_MARKED;
const marked = () => {
  try {
    return readdirSync(markers).some((name) => name.endsWith('.json'));
  } catch {
    return false;
  }
};
// Resolves once `ready` holds, looking every 20 ms, or after 60 s.
const until = (ready) => new Promise((resolve) => {
  const started = Date.now();
  const look = () => (ready() || Date.now() - started > 60000 ? resolve() : setTimeout(look, 20));
  look();
});
// Makes one call and puts what it saw (result or error) into `seen`.
const make = async (request, seen) => {
  const controller = new AbortController();
  if (scenario === 'abort' && markers) {
    until(marked).then(() => controller.abort());
  } else if (scenario === 'abort') {
    setTimeout(() => controller.abort(), Number(process.env.ABORT_AFTER_MS ?? 1500));
  }
  try {
    seen.result = await client.callTool(request, undefined, { signal: controller.signal, timeout: 120000 });
  } catch (e) {
    seen.error = { code: e.code ?? null, name: e.name ?? null, message: String(e.message) };
  }
  if (scenario === 'abort' && markers) {
    await until(() => !marked());
  } else if (scenario === 'abort') {
    await new Promise((resolve) => setTimeout(resolve, Number(process.env.WAIT_AFTER_MS ?? 500)));
  }
};
if (Array.isArray(call)) {
  out.calls = [];
  for (const request of call) {
    const asked = out.questions.length;
    const seen = {};
    await make(request, seen);
    seen.questions = out.questions.slice(asked);
    out.calls.push(seen);
  }
} else {
  await make(call, out);
}
await client.close();
process.stdout.write(JSON.stringify(out));
