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
const transport = program === '--http'
  ? new StreamableHTTPClientTransport(new URL(args[0]), { requestInit: { headers } })
  : new StdioClientTransport({ command: program, args, env: process.env, stderr: 'inherit' });
await client.connect(transport);
for (let i = 0; i < 50; ++i) await client.callTool({ name: 'interrupted', arguments: {} });
const took = [];
const start = process.hrtime.bigint();
for (let i = 0; i < calls; ++i) {
  const t = process.hrtime.bigint();
  await client.callTool({ name: 'interrupted', arguments: {} });
  took.push(Number(process.hrtime.bigint() - t) / 1000);
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
// The session ends on the server too, and the transport closes. Node 18's
// fetch keeps its keep-alive socket to the server open past that, which
// would keep this process alive, so it ends itself once its figures are out.
if (program === '--http') await transport.terminateSession().catch(() => {});
await client.close();
took.sort((a, b) => a - b);
process.stdout.write(JSON.stringify({ calls_per_s: calls / seconds,
                                      p99_us: took[Math.min(took.length - 1, Math.floor(took.length * 0.99))] }),
                     () => process.exit(0));
