// Node.js 18, the one Debian 12 ships and scripts/setup installs, has no
// global `crypto` (it arrived in Node.js 19), while the SDK's server
// transports call `crypto.randomUUID()` through it. Every script here imports
// this module first, so the global exists before the SDK's modules load.

import { webcrypto } from 'node:crypto';

globalThis.crypto ??= webcrypto;
