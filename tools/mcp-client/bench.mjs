// Times sequential calls of the trivial tool `interrupted` over stdio or the
// streamable HTTP transport with the official client and prints
// { calls_per_s, p99_us } as JSON.
//
//   node bench.mjs <calls> <server program> [server argument...]
//   node bench.mjs <calls> --http <url> [password]

import './web-crypto.mjs';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';

const [count, program, ...args] = process.argv.slice(2);
const calls = Number(count);
const client = new Client({ name: 'veltrix-bench', version: '1.0.0' });
const headers = program === '--http' && args[1] ? { Authorization: `Bearer ${args[1]}` } : {};
await client.connect(program === '--http'
  ? new StreamableHTTPClientTransport(new URL(args[0]), { requestInit: { headers } })
  : new StdioClientTransport({ command: program, args, env: process.env, stderr: 'inherit' }));
for (let i = 0; i < 50; ++i) await client.callTool({ name: 'interrupted', arguments: {} });
const took = [];
const start = process.hrtime.bigint();
for (let i = 0; i < calls; ++i) {
  const t = process.hrtime.bigint();
  await client.callTool({ name: 'interrupted', arguments: {} });
  took.push(Number(process.hrtime.bigint() - t) / 1000);
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
await client.close();
took.sort((a, b) => a - b);
process.stdout.write(JSON.stringify({ calls_per_s: calls / seconds,
                                      p99_us: took[Math.min(took.length - 1, Math.floor(took.length * 0.99))] }));
