// A plain MCP client for the benchmark, over stdio or the streamable HTTP
// transport: what any client must do and no more. It initializes (the
// revision the server answers must be one it knows), sends
// notifications/initialized, keeps the session header over HTTP, makes tool
// calls with ids of its own and reads every answer whole (JSON.parse, the id
// matched to its call, an error or a tool error failing the call, the
// structured content required). The official client also checks every
// answer against the tool's output schema and runs its own transport
// machinery, which costs it more per call than either server spends on a
// trivial call; this one leaves the time to the servers. Over HTTP it writes
// its requests and reads the answers on kept-alive TCP connections itself
// (HTTP/1.1: bodies by length or chunked), without Node's http module.
//
//   const client = await LeanClient.stdio(program, args);
//   const client = await LeanClient.http(url, { Authorization: 'Bearer ...' }, connections);
//   const result = await client.callTool('interrupted', {});
//   await client.close();

import { spawn } from 'node:child_process';
import net from 'node:net';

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

// One HTTP/1.1 exchange at a time over one kept-alive TCP connection: the
// request written whole, the answer's status, headers and body (by its
// length, chunked, or up to the close) read off the socket as it comes.
// Node's http module costs its caller a few hundred microseconds a request
// under load (its agent, request and response objects, streams), as much as
// a server's whole call.
class HttpSocket {
  constructor(url) {
    this.url = url;
    this.socket = null;
    this.waiting = null;  // { resolve, reject } of the exchange under way
    this.data = Buffer.alloc(0);
  }
  open() {
    this.socket = net.connect({ host: this.url.hostname, port: Number(this.url.port || 80), noDelay: true });
    this.data = Buffer.alloc(0);
    this.socket.on('data', (chunk) => {
      this.data = this.data.length ? Buffer.concat([this.data, chunk]) : chunk;
      this.parse(false);
    });
    const ended = (error) => {
      this.socket = null;
      if (this.waiting) this.parse(true, error ?? new Error('the server closed the connection'));
    };
    this.socket.on('error', ended);
    this.socket.on('close', () => ended());
  }
  exchange(text) {
    if (!this.socket) this.open();
    return new Promise((resolve, reject) => {
      this.waiting = { resolve, reject };
      this.socket.write(text);
    });
  }
  // Reads the answer under way from what has come; `closed`: nothing more
  // will come.
  parse(closed, error) {
    const w = this.waiting;
    if (!w) return;
    const fail = (e) => {
      this.waiting = null;
      this.socket?.destroy();
      this.socket = null;
      w.reject(e);
    };
    const headEnd = this.data.indexOf('\r\n\r\n');
    if (headEnd < 0) return closed && fail(error);
    const lines = this.data.subarray(0, headEnd).toString('latin1').split('\r\n');
    const status = /^HTTP\/1\.[01] (\d{3})/.exec(lines[0]);
    if (!status) return fail(new Error(`not an HTTP answer: ${lines[0]}`));
    const headers = {};
    for (const line of lines.slice(1)) {
      const colon = line.indexOf(':');
      if (colon > 0) headers[line.slice(0, colon).trim().toLowerCase()] = line.slice(colon + 1).trim();
    }
    let at = headEnd + 4;
    let body;
    if (headers['transfer-encoding']?.toLowerCase().includes('chunked')) {
      const parts = [];
      for (;;) {
        const lineEnd = this.data.indexOf('\r\n', at);
        if (lineEnd < 0) return closed && fail(error);
        const size = parseInt(this.data.subarray(at, lineEnd).toString('latin1'), 16);
        if (Number.isNaN(size)) return fail(new Error('a chunk of the answer has no size'));
        if (this.data.length < lineEnd + 2 + size + 2) return closed && fail(error);
        if (size === 0) {
          at = lineEnd + 4;  // no trailers are sent to this client
          break;
        }
        parts.push(this.data.subarray(lineEnd + 2, lineEnd + 2 + size));
        at = lineEnd + 2 + size + 2;
      }
      body = Buffer.concat(parts);
    } else if (headers['content-length'] !== undefined) {
      const length = Number(headers['content-length']);
      if (this.data.length < at + length) return closed && fail(error);
      body = this.data.subarray(at, at + length);
      at += length;
    } else {
      if (!closed) return;  // the body ends with the connection
      body = this.data.subarray(at);
      at = this.data.length;
    }
    this.data = this.data.subarray(at);
    this.waiting = null;
    if (headers.connection?.toLowerCase() === 'close' || closed) {
      this.socket?.destroy();
      this.socket = null;
    }
    w.resolve({ status: Number(status[1]), headers, text: body.toString('utf8') });
  }
  close() {
    this.socket?.destroy();
    this.socket = null;
  }
}

// Over HTTP: one POST per message, the answer as JSON or as the last event
// of a stream; `connections` kept-alive connections, one exchange on each
// at a time.
class HttpConnection {
  constructor(url, headers, connections) {
    this.url = new URL(url);
    this.headers = { ...headers, 'content-type': 'application/json',
                     accept: 'application/json, text/event-stream' };
    this.idle = Array.from({ length: Math.max(1, connections) }, () => new HttpSocket(this.url));
    this.queue = [];  // exchanges waiting for a connection
    this.pid = null;
  }
  async send(method, body) {
    let head = `${method} ${this.url.pathname}${this.url.search} HTTP/1.1\r\nhost: ${this.url.host}\r\n`;
    for (const [name, value] of Object.entries(this.headers)) head += `${name}: ${value}\r\n`;
    const bytes = body === undefined ? 0 : Buffer.byteLength(body);
    head += `content-length: ${bytes}\r\n\r\n`;
    const socket = this.idle.pop() ?? await new Promise((resolve) => this.queue.push(resolve));
    try {
      return await socket.exchange(body === undefined ? head : head + body);
    } finally {
      const next = this.queue.shift();
      if (next) next(socket);
      else this.idle.push(socket);
    }
  }
  async request(id, method, params) {
    const { status, headers, text } = await this.send('POST', JSON.stringify({ jsonrpc: '2.0', id, method, params }));
    if (status !== 200) throw new Error(`${method}: HTTP ${status} ${text}`);
    const session = headers['mcp-session-id'];
    if (session) this.headers['mcp-session-id'] = session;
    const type = headers['content-type'] ?? '';
    const messages = type.includes('text/event-stream') ? eventMessages(text) : [JSON.parse(text)];
    const answer = messages.find((m) => m.id === id && m.method === undefined);
    if (!answer) throw new Error(`${method}: no answer in the reply`);
    return answer;
  }
  async notify(method, params) {
    const message = params === undefined ? { jsonrpc: '2.0', method } : { jsonrpc: '2.0', method, params };
    const { status, text } = await this.send('POST', JSON.stringify(message));
    if (status !== 202 && status !== 200) throw new Error(`${method}: HTTP ${status} ${text}`);
  }
  async close() {
    // The session ends on the server too.
    if (this.headers['mcp-session-id']) await this.send('DELETE').catch(() => {});
    for (const socket of this.idle) socket.close();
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
