// Calls one tool of an assistant server with the official MCP TypeScript
// client, the way an assistant application would, and prints the answer: its
// structured content as indented JSON, or its text when it has none. Exits
// with status 1 when the call fails or the tool answers with an error. The
// README's commands use it to try `veltrix-mcp` by hand.
//
//   node call.mjs <tool> [arguments JSON] <server program> [server argument...]
//   node call.mjs <tool> [arguments JSON] --http <url> <password>
//
// Over HTTP a server that is still starting is given ten seconds to listen.

import './web-crypto.mjs';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';

const usage = 'usage: node call.mjs <tool> [arguments JSON] (<server program> [argument...] | --http <url> <password>)';
const args = process.argv.slice(2);
const tool = args.shift();
let toolArguments = {};
if (args[0]?.startsWith('{')) {
  try {
    toolArguments = JSON.parse(args.shift());
  } catch (e) {
    console.error(`call.mjs: the arguments are not JSON: ${e.message}`);
    process.exit(2);
  }
}
const http = args[0] === '--http';
if (!tool || (http ? args.length !== 3 : args.length < 1)) {
  console.error(usage);
  process.exit(2);
}

const connect = async () => {
  const client = new Client({ name: 'veltrix-call', version: '1.0.0' });
  const transport = http
    ? new StreamableHTTPClientTransport(new URL(args[1]), {
        requestInit: { headers: { Authorization: `Bearer ${args[2]}` } } })
    : new StdioClientTransport({ command: args[0], args: args.slice(1), env: process.env, stderr: 'inherit' });
  await client.connect(transport);
  return { client, transport };
};

const refused = (e) => e?.cause?.code === 'ECONNREFUSED' || e?.code === 'ECONNREFUSED';
let session;
for (const until = Date.now() + 10000; !session;) {
  try {
    session = await connect();
  } catch (e) {
    if (!http || !refused(e) || Date.now() > until) {
      console.error(`call.mjs: connecting: ${e.message}`);
      process.exit(1);
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

const { client, transport } = session;
let status = 0;
try {
  const r = await client.callTool({ name: tool, arguments: toolArguments }, undefined, { timeout: 600000 });
  const text = r.content?.find((c) => c.type === 'text')?.text ?? '';
  process.stdout.write(r.structuredContent !== undefined && !r.isError
    ? `${JSON.stringify(r.structuredContent, null, 2)}\n` : `${text}\n`);
  if (r.isError) status = 1;
} catch (e) {
  console.error(`call.mjs: ${tool}: ${e.message}`);
  status = 1;
}
if (http) await transport.terminateSession().catch(() => {});
await client.close();
process.exit(status);
