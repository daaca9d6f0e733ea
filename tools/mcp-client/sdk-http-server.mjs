// The TypeScript SDK's own server over its streamable HTTP transport (JSON
// answers, one session per client) with the same trivial tool as
// sdk-server.mjs, on a free loopback port; prints its URL, then serves until
// killed. The reference the HTTP benchmark measures the bench's server against.
//
//   node sdk-http-server.mjs

import './web-crypto.mjs';
import { randomUUID } from 'node:crypto';
import { createServer } from 'node:http';
import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { StreamableHTTPServerTransport } from '@modelcontextprotocol/sdk/server/streamableHttp.js';
import { isInitializeRequest } from '@modelcontextprotocol/sdk/types.js';
import { z } from 'zod';

const sessions = new Map();

function serverWithTool() {
  const server = new McpServer({ name: 'sdk-reference', version: '1.0.0' });
  server.registerTool('interrupted',
                      { description: 'Runs cut short.', outputSchema: { runs: z.array(z.any()) } },
                      async () => {
                        const result = { runs: [] };
                        return { content: [{ type: 'text', text: JSON.stringify(result) }],
                                 structuredContent: result };
                      });
  return server;
}

const http = createServer(async (req, res) => {
  const chunks = [];
  for await (const c of req) chunks.push(c);
  const body = chunks.length ? JSON.parse(Buffer.concat(chunks).toString()) : undefined;
  const id = req.headers['mcp-session-id'];
  let transport = id ? sessions.get(id) : undefined;
  if (!transport && req.method === 'POST' && isInitializeRequest(body)) {
    transport = new StreamableHTTPServerTransport({
      sessionIdGenerator: () => randomUUID(),
      enableJsonResponse: true,
      onsessioninitialized: (sid) => sessions.set(sid, transport),
    });
    await serverWithTool().connect(transport);
  }
  if (!transport) {
    res.writeHead(404).end();
    return;
  }
  await transport.handleRequest(req, res, body);
});
http.listen(0, '127.0.0.1', () => {
  process.stdout.write(`http://127.0.0.1:${http.address().port}/mcp\n`);
});
