// Times calls of the trivial tool `interrupted` over stdio or the streamable
// HTTP transport with the official client and prints { calls_per_s, p99_us }
// as JSON.
//
//   node bench.mjs <calls> [--in-flight K] [--clients N] [--lean | --stock-fetch] <server program> [server argument...]
//   node bench.mjs <calls> [--in-flight K] [--clients N] [--lean | --stock-fetch] --http <url> [password]
//
// Each client makes <calls> calls, K of them in flight at once (1: one after
// the other). With N clients, N processes of this script run at once, each
// with its own connection and session (over stdio each with its own server),
// and start together once all of them have warmed up; the figures are all
// their calls over the time from the first start to the last end.
//
// With --lean the calls go through lean-client.mjs, a plain MCP client
// that costs Node little per call, so that the figures time the servers;
// without it through the official client. Over HTTP the official client
// fetches through lean-fetch.mjs, the same for every server, so that its
// own work per call stays smaller beside the server's; with --stock-fetch
// through Node's own fetch, as an assistant built on the SDK runs it (over
// stdio the option changes nothing). Over stdio the figures also hold `server_cpu_us` and
// `server_switches`, the CPU time the server process spent and the context
// switches its threads made per timed call (from /proc, where there is one).

import './web-crypto.mjs';
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { LeanClient } from './lean-client.mjs';
import { leanFetch } from './lean-fetch.mjs';

const kWarmUpCalls = 50;

function parseArguments(argv) {
  const out = { calls: Number(argv[0]), inFlight: 1, clients: 1, ready: false, lean: false, stockFetch: false,
                rest: [] };
  let i = 1;
  for (; i < argv.length; ++i) {
    if (argv[i] === '--in-flight') out.inFlight = Math.max(1, Number(argv[++i]));
    else if (argv[i] === '--clients') out.clients = Math.max(1, Number(argv[++i]));
    else if (argv[i] === '--ready') out.ready = true;  // a client of a run of several
    else if (argv[i] === '--lean') out.lean = true;
    else if (argv[i] === '--stock-fetch') out.stockFetch = true;
    else break;
  }
  out.rest = argv.slice(i);
  return out;
}

const options = parseArguments(process.argv.slice(2));

// The CPU time, in microseconds, process `pid` has spent so far: its
// threads' run time to the nanosecond (schedstat), else its user and system
// ticks; null where /proc does not tell.
let ticksPerSecond = null;
function cpuMicros(pid) {
  try {
    let ns = 0;
    for (const task of readdirSync(`/proc/${pid}/task`))
      ns += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    return ns / 1000;
  } catch {
    // no schedstat: the coarser ticks
  }
  try {
    ticksPerSecond ??= Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100;
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) * 1e6 / ticksPerSecond;  // utime, stime
  } catch {
    return null;
  }
}

// The context switches the threads of process `pid` have made so far;
// null where /proc does not tell.
function switches(pid) {
  try {
    let sum = 0;
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      const status = readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
      for (const m of status.matchAll(/^(?:non)?voluntary_ctxt_switches:\s+(\d+)$/gm)) sum += Number(m[1]);
    }
    return sum;
  } catch {
    return null;
  }
}

function p99(took) {
  took.sort((a, b) => a - b);
  return took.length ? took[Math.min(took.length - 1, Math.floor(took.length * 0.99))] : 0;
}

// Writes the figures and ends this process: Node 18 keeps a process alive
// on a kept-alive socket past every close.
function finish(figures) {
  process.stdout.write(JSON.stringify(figures) + '\n', () => process.exit(0));
}

// `calls` calls, `inFlight` at a time; the microseconds each took.
async function callMany(client, calls, inFlight) {
  const took = [];
  let next = 0;
  const worker = async () => {
    while (next < calls) {
      ++next;
      const t = process.hrtime.bigint();
      await client.callTool('interrupted', {});
      took.push(Number(process.hrtime.bigint() - t) / 1000);
    }
  };
  await Promise.all(Array.from({ length: Math.min(inFlight, calls) }, worker));
  return took;
}

// The client the calls go through: `callTool`, `pid` (the server's over
// stdio, else null) and `close`, which also ends the session on the server.
async function connect(program, args) {
  const http = program === '--http';
  const headers = http && args[1] ? { Authorization: `Bearer ${args[1]}` } : {};
  if (options.lean) {
    return http ? LeanClient.http(args[0], headers, options.inFlight) : LeanClient.stdio(program, args);
  }
  // One connection per call in flight, and one for the event stream a
  // server may hold open from the start. The stock client gives the
  // transport no fetch of its own: it takes Node's.
  const lean = http && !options.stockFetch ? leanFetch({ connections: options.inFlight + 1 }) : null;
  const client = new Client({ name: 'veltrix-bench', version: '1.0.0' });
  const transport = http
    ? new StreamableHTTPClientTransport(new URL(args[0]),
                                        { requestInit: { headers }, ...(lean ? { fetch: lean.fetch } : {}) })
    : new StdioClientTransport({ command: program, args, env: process.env, stderr: 'inherit' });
  await client.connect(transport);
  return {
    callTool: (name, toolArgs) => client.callTool({ name, arguments: toolArgs }),
    pid: http ? null : transport.pid,
    close: async () => {
      if (http) await transport.terminateSession().catch(() => {});
      await client.close();
      lean?.close();
    },
  };
}

async function runClient() {
  const [program, ...args] = options.rest;
  const client = await connect(program, args);
  await callMany(client, kWarmUpCalls, options.inFlight);
  if (options.ready) {
    // Started with the others: the word to go is a line on the input.
    process.stdout.write('ready\n');
    const lines = createInterface({ input: process.stdin });
    await new Promise((resolve) => lines.once('line', resolve));
    lines.close();
  }
  const pid = client.pid;
  const cpuBefore = pid ? cpuMicros(pid) : null;
  const switchesBefore = pid ? switches(pid) : null;
  const start = process.hrtime.bigint();
  const took = await callMany(client, options.calls, options.inFlight);
  const end = process.hrtime.bigint();
  const cpuAfter = pid ? cpuMicros(pid) : null;
  const switchesAfter = pid ? switches(pid) : null;
  const serverMicros = cpuBefore !== null && cpuAfter !== null ? cpuAfter - cpuBefore : null;
  const serverSwitches = switchesBefore !== null && switchesAfter !== null ? switchesAfter - switchesBefore : null;
  // The session ends on the server too, and the transport closes.
  await client.close();
  if (options.ready) {
    // hrtime is the machine's monotonic clock, one for every process.
    finish({ start: String(start), end: String(end), took, server_us: serverMicros,
             server_switches: serverSwitches });
  } else {
    finish({ calls_per_s: options.calls / (Number(end - start) / 1e9), p99_us: p99(took),
             ...(serverMicros !== null ? { server_cpu_us: serverMicros / options.calls } : {}),
             ...(serverSwitches !== null ? { server_switches: serverSwitches / options.calls } : {}) });
  }
}

// N clients of this script at once, started together.
async function runClients() {
  const self = fileURLToPath(import.meta.url);
  const childArgs = [self, String(options.calls), '--in-flight', String(options.inFlight), '--ready',
                     ...(options.lean ? ['--lean'] : []), ...(options.stockFetch ? ['--stock-fetch'] : []),
                     ...options.rest];
  const children = Array.from({ length: options.clients }, () => {
    const child = spawn(process.execPath, childArgs, { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = createInterface({ input: child.stdout });
    const said = [];
    let ended = false;
    let waiter = null;
    const wake = () => {
      if (waiter) waiter();
    };
    lines.on('line', (l) => {
      said.push(l);
      wake();
    });
    lines.on('close', () => {
      ended = true;
      wake();
    });
    // The client's next line; its output ending first is a failure.
    const line = () => new Promise((resolve, reject) => {
      const look = () => {
        waiter = null;
        if (said.length) return resolve(said.shift());
        if (ended) return reject(new Error('a client ended before its figures'));
        waiter = look;
      };
      look();
    });
    return { child, line };
  });
  try {
    for (const c of children) {
      if ((await c.line()) !== 'ready') throw new Error('a client did not start');
    }
    for (const c of children) c.child.stdin.write('go\n');
    const figures = [];
    for (const c of children) figures.push(JSON.parse(await c.line()));
    const start = figures.map((f) => BigInt(f.start)).reduce((a, b) => (a < b ? a : b));
    const end = figures.map((f) => BigInt(f.end)).reduce((a, b) => (a > b ? a : b));
    const took = figures.flatMap((f) => f.took);
    const server = figures.every((f) => f.server_us !== null)
      ? { server_cpu_us: figures.reduce((sum, f) => sum + f.server_us, 0) / took.length } : {};
    if (figures.every((f) => f.server_switches !== null))
      server.server_switches = figures.reduce((sum, f) => sum + f.server_switches, 0) / took.length;
    finish({ calls_per_s: took.length / (Number(end - start) / 1e9), p99_us: p99(took), ...server });
  } catch (e) {
    for (const c of children) c.child.kill();
    process.stderr.write(`bench.mjs: ${e.message}\n`);
    process.exit(1);
  }
}

if (options.clients > 1) await runClients();
else await runClient();
