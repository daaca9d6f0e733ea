// Calls the "count" tool of a test server over the streamable HTTP transport
// with the official MCP TypeScript client, asking for progress and
// answering the server's question as told, and prints what arrived, in the
// order it arrived, as one JSON document.
//
//   node stream.mjs <url> <password> accept|decline

import './web-crypto.mjs';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { ElicitRequestSchema } from '@modelcontextprotocol/sdk/types.js';

const [url, password, answer] = process.argv.slice(2);
const client = new Client({ name: 'veltrix-stream-tests', version: '1.0.0' },
                          { capabilities: { elicitation: { form: {} } } });
const events = [];
client.setRequestHandler(ElicitRequestSchema, async (request) => {
  events.push({ question: request.params.message });
  return answer === 'accept' ? { action: 'accept', content: {} } : { action: 'decline' };
});
const transport = new StreamableHTTPClientTransport(new URL(url), {
  requestInit: { headers: { Authorization: `Bearer ${password}` } } });
await client.connect(transport);
try {
  const r = await client.callTool({ name: 'count', arguments: {} }, undefined, {
    timeout: 60000,
    onprogress: (p) => events.push({ progress: p.progress, total: p.total ?? null, message: p.message ?? null }),
  });
  events.push({ result: r.content?.[0]?.text ?? null });
} catch (e) {
  events.push({ error: String(e.message) });
}
await transport.terminateSession();
await client.close();
process.stdout.write(JSON.stringify({ events }));
