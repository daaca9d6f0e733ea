// The TypeScript SDK's own server over stdio with one trivial tool answering
// like the bench's `interrupted` ({ runs: [] } as structured content), the
// reference the stdio benchmark measures the bench's server against.
//
//   node sdk-server.mjs

import './web-crypto.mjs';
import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { StdioServerTransport } from '@modelcontextprotocol/sdk/server/stdio.js';
import { z } from 'zod';

const server = new McpServer({ name: 'sdk-reference', version: '1.0.0' });
server.registerTool('interrupted',
                    { description: 'Runs cut short.', outputSchema: { runs: z.array(z.any()) } },
                    async () => {
                      const result = { runs: [] };
                      return { content: [{ type: 'text', text: JSON.stringify(result) }],
                               structuredContent: result };
                    });
await server.connect(new StdioServerTransport());
