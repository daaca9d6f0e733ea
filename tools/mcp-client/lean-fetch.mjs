// A fetch for the benchmark's client: plain HTTP/1.1 over node:http with
// kept-alive connections, for the SDK's streamable HTTP transport (its
// `fetch` option). Node's own fetch costs its caller about a millisecond of
// CPU per request (web streams, Request and Response objects), more than a
// trivial call costs the server, so a benchmark through it times the client.
// This one gives the transport what it reads of an answer: ok, status,
// statusText, url, headers.get, text(), json(), and a body that can be
// cancelled or, for an event stream, read as a web stream. Every server is
// driven through the same one.
//
//   const { fetch, close } = leanFetch({ connections: 8 });

import http from 'node:http';
import { Readable } from 'node:stream';

class LeanHeaders {
  constructor(raw) {
    this.raw = raw;  // node:http's, names in lower case
  }
  get(name) {
    const v = this.raw[name.toLowerCase()];
    if (v === undefined) return null;
    return Array.isArray(v) ? v.join(', ') : v;
  }
  has(name) {
    return this.raw[name.toLowerCase()] !== undefined;
  }
}

// The request's headers as node:http takes them, from a Headers, an array
// of pairs or a plain object.
function headerObject(headers) {
  if (!headers) return {};
  if (typeof headers.entries === 'function' && !Array.isArray(headers)) return Object.fromEntries(headers.entries());
  if (Array.isArray(headers)) return Object.fromEntries(headers);
  return { ...headers };
}

function readAll(res) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    res.on('data', (c) => chunks.push(c));
    res.on('end', () => resolve(chunks.length === 1 ? chunks[0] : Buffer.concat(chunks)));
    res.on('error', reject);
    res.on('aborted', () => reject(new Error('the answer was cut short')));
  });
}

class LeanResponse {
  constructor(url, res) {
    this.url = url;
    this.type = 'basic';
    this.redirected = false;
    this.status = res.statusCode;
    this.statusText = res.statusMessage ?? '';
    this.ok = this.status >= 200 && this.status < 300;
    this.headers = new LeanHeaders(res.headers);
    this.res = res;
    this.stream = null;
  }
  // An event stream is read as a web stream; any other body is only ever
  // read whole or cancelled, and a cancelled one is drained so that its
  // connection stays open for the next request.
  get body() {
    if (!this.stream) {
      const res = this.res;
      const type = res.headers['content-type'] ?? '';
      this.stream = type.includes('text/event-stream') ? Readable.toWeb(res)
                                                       : { cancel: async () => { res.resume(); } };
    }
    return this.stream;
  }
  async text() {
    return (await readAll(this.res)).toString('utf8');
  }
  async json() {
    return JSON.parse(await this.text());
  }
}

export function leanFetch({ connections = 1 } = {}) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: connections, noDelay: true });
  const fetch = (input, init = {}) => new Promise((resolve, reject) => {
    const url = input instanceof URL ? input : new URL(String(input));
    const body = init.body === undefined || init.body === null ? undefined : String(init.body);
    const headers = headerObject(init.headers);
    if (body !== undefined) headers['content-length'] = Buffer.byteLength(body);
    const req = http.request(url, { method: init.method ?? 'GET', headers, agent, signal: init.signal ?? undefined },
                             (res) => resolve(new LeanResponse(url.href, res)));
    req.on('error', reject);
    req.end(body);
  });
  return { fetch, close: () => agent.destroy() };
}
