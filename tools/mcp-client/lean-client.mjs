// A plain MCP client for the benchmark, over stdio or the streamable HTTP
// transport: what any client must do and no more. It initializes (the
// revision the server answers must be one it knows), sends
// notifications/initialized, keeps the session header over HTTP, makes tool
// calls with ids of its own and reads every answer whole (JSON.parse, the id
// matched to its call, an error or a tool error failing the call, the
// structured content required). The official client also checks every
// answer against the tool's output schema and runs its own transport
// machinery, which costs it more per call than either server spends on a
// trivial call; this one leaves the time to the servers.
//
//   const client = await LeanClient.stdio(program, args);
//   const client = await LeanClient.http(url, { Authorization: 'Bearer ...' }, connections);
//   const result = await client.callTool('interrupted', {});
//   await client.close();

import { spawn } from 'node:child_process';
import http from 'node:http';

const kRevision = '2025-06-18';
const kRevisions = new Set(['2024-11-05', '2025-03-26', '2025-06-18', '2025-11-25']);

// The result of a tool call's answer, or the failure it names.
function toolResult(message) {
  if (message.error) throw new Error(`tool call failed: ${message.error.code} ${message.error.message}`);
  const result = message.result;
  if (!result || typeof result !== 'object') throw new Error('a tool call answered no result');
  if (result.isError) throw new Error(`tool error: ${JSON.stringify(result.content)}`);
  if (!result.structuredContent || typeof result.structuredContent !== 'object')
    throw new Error('a tool call answered no structured content');
  return result;
}

function initializeParams() {
  return { protocolVersion: kRevision, capabilities: {},
           clientInfo: { name: 'veltrix-bench-lean', version: '1.0.0' } };
}

function checkInitialized(message) {
  if (message.error) throw new Error(`initialize failed: ${message.error.message}`);
  const revision = message.result?.protocolVersion;
  if (!kRevisions.has(revision)) throw new Error(`the server answered revision ${revision}`);
}

// Over stdio: one message per line each way.
class StdioConnection {
  constructor(program, args) {
    this.child = spawn(program, args, { stdio: ['pipe', 'pipe', 'inherit'], env: process.env });
    this.pid = this.child.pid;
    this.waiting = new Map();  // id -> { resolve, reject }
    this.rest = '';
    this.child.stdout.setEncoding('utf8');
    this.child.stdout.on('data', (text) => this.read(text));
    const gone = () => this.fail(new Error('the server ended'));
    this.child.stdout.on('end', gone);
    this.child.on('error', (e) => this.fail(e));
    this.ended = new Promise((resolve) => this.child.on('exit', resolve));
  }
  read(text) {
    let at = 0;
    let nl;
    let buffer = this.rest + text;
    while ((nl = buffer.indexOf('\n', at)) !== -1) {
      const line = buffer.slice(at, nl);
      at = nl + 1;
      if (line.trim()) this.dispatch(JSON.parse(line));
    }
    this.rest = buffer.slice(at);
  }
  dispatch(message) {
    if (message.method !== undefined) {
      // A request from the server: this client takes none.
      if (message.id !== undefined)
        this.write({ jsonrpc: '2.0', id: message.id, error: { code: -32601, message: 'Method not found' } });
      return;
    }
    const w = this.waiting.get(message.id);
    if (!w) return;
    this.waiting.delete(message.id);
    w.resolve(message);
  }
  fail(error) {
    for (const w of this.waiting.values()) w.reject(error);
    this.waiting.clear();
  }
  write(message) {
    this.child.stdin.write(JSON.stringify(message) + '\n');
  }
  request(id, method, params) {
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.write({ jsonrpc: '2.0', id, method, params });
    });
  }
  notify(method, params) {
    this.write(params === undefined ? { jsonrpc: '2.0', method } : { jsonrpc: '2.0', method, params });
  }
  // Ends the input, which ends the server; one that has not gone within
  // 5 s is killed.
  async close() {
    this.child.stdin.end();
    const timer = setTimeout(() => this.child.kill(), 5000);
    await this.ended;
    clearTimeout(timer);
  }
}

// The messages of an event stream's body.
function eventMessages(text) {
  const out = [];
  for (const event of text.split(/\r?\n\r?\n/)) {
    const data = event.split(/\r?\n/).filter((l) => l.startsWith('data:')).map((l) => l.slice(5).replace(/^ /, ''));
    if (data.length) out.push(JSON.parse(data.join('\n')));
  }
  return out;
}

// Over HTTP: one POST per message, the answer as JSON or as the last event
// of a stream; kept-alive connections.
class HttpConnection {
  constructor(url, headers, connections) {
    this.url = new URL(url);
    this.headers = { ...headers, 'content-type': 'application/json',
                     accept: 'application/json, text/event-stream' };
    this.agent = new http.Agent({ keepAlive: true, maxSockets: connections, noDelay: true });
    this.pid = null;
  }
  send(method, body) {
    return new Promise((resolve, reject) => {
      const headers = { ...this.headers };
      if (body !== undefined) headers['content-length'] = Buffer.byteLength(body);
      const req = http.request(this.url, { method, headers, agent: this.agent }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => resolve({ res, text: Buffer.concat(chunks).toString('utf8') }));
        res.on('error', reject);
        res.on('aborted', () => reject(new Error('the answer was cut short')));
      });
      req.on('error', reject);
      req.end(body);
    });
  }
  async request(id, method, params) {
    const { res, text } = await this.send('POST', JSON.stringify({ jsonrpc: '2.0', id, method, params }));
    if (res.statusCode !== 200) throw new Error(`${method}: HTTP ${res.statusCode} ${text}`);
    const session = res.headers['mcp-session-id'];
    if (session) this.headers['mcp-session-id'] = session;
    const type = res.headers['content-type'] ?? '';
    const messages = type.includes('text/event-stream') ? eventMessages(text) : [JSON.parse(text)];
    const answer = messages.find((m) => m.id === id && m.method === undefined);
    if (!answer) throw new Error(`${method}: no answer in the reply`);
    return answer;
  }
  async notify(method, params) {
    const message = params === undefined ? { jsonrpc: '2.0', method } : { jsonrpc: '2.0', method, params };
    const { res, text } = await this.send('POST', JSON.stringify(message));
    if (res.statusCode !== 202 && res.statusCode !== 200) throw new Error(`${method}: HTTP ${res.statusCode} ${text}`);
  }
  async close() {
    // The session ends on the server too.
    if (this.headers['mcp-session-id']) await this.send('DELETE').catch(() => {});
    this.agent.destroy();
  }
}

export class LeanClient {
  constructor(connection) {
    this.connection = connection;
    this.nextId = 1;
  }
  static async stdio(program, args) {
    return LeanClient.open(new StdioConnection(program, args));
  }
  static async http(url, headers = {}, connections = 1) {
    return LeanClient.open(new HttpConnection(url, headers, connections));
  }
  static async open(connection) {
    const client = new LeanClient(connection);
    checkInitialized(await connection.request(0, 'initialize', initializeParams()));
    if (connection instanceof HttpConnection) connection.headers['mcp-protocol-version'] = kRevision;
    await connection.notify('notifications/initialized');
    return client;
  }
  get pid() {
    return this.connection.pid;
  }
  async callTool(name, args) {
    const id = this.nextId++;
    return toolResult(await this.connection.request(id, 'tools/call', { name, arguments: args }));
  }
  close() {
    return this.connection.close();
  }
}
