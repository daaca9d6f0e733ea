#!/usr/bin/env python3
"""Runs the commands of the README's section on `veltrix-mcp` as they are written.

    readme_commands.py <checkout> <folder of the built veltrix-mcp>

The ```sh blocks of that section run one after another in one bash script
(errexit, pipefail), as a reader would type them into one terminal, in a
scratch folder laid out like a checkout after `make release`: `tools` is the
checkout's own and `build/release/apps/veltrix-mcp` holds the server under
test. Lines that run `make` are left out (the build has already run), and so
are blocks that name a serial port under /dev (there is no widget here). HOME
and the bench's folders point into the scratch folder, so nothing of this
machine's is read or changed. A command ending with a status other than 0, or
commands running past their time limit, fail the run; whatever they started is
ended with them. Without the official client installed the run is skipped.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

SECTION = "## Serving AI assistants"
BLOCK_SECONDS = 120  # the time limit is this much per block
SKIPPED = 77  # CTest's SKIP_RETURN_CODE for this test


def blocks(readme: str) -> list[str]:
    start = readme.find("\n" + SECTION)
    if start < 0:
        sys.exit(f"README.md has no section {SECTION!r}")
    end = readme.find("\n## ", start + 1)
    section = readme[start : end if end >= 0 else len(readme)]
    return re.findall(r"^```sh\n(.*?)^```", section, flags=re.S | re.M)


def runnable(block: str) -> str | None:
    if re.search(r"/dev/\w", block):
        return None
    lines = [line for line in block.splitlines() if not re.match(r"\s*make\b", line)]
    return "\n".join(lines) + "\n"


def main() -> int:
    checkout, server_dir = Path(sys.argv[1]), Path(sys.argv[2])
    if not (checkout / "tools" / "mcp-client" / "node_modules").is_dir():
        print("tools/mcp-client has no node_modules (run scripts/setup)")
        return SKIPPED
    found = blocks((checkout / "README.md").read_text(encoding="utf-8"))
    if not found:
        sys.exit(f"the README's section {SECTION!r} holds no sh blocks")
    ran = 0
    with tempfile.TemporaryDirectory(prefix="veltrix-readme-") as scratch_name:
        scratch = Path(scratch_name)
        (scratch / "tools").symlink_to(checkout / "tools")
        (scratch / "build" / "release" / "apps").mkdir(parents=True)
        (scratch / "build" / "release" / "apps" / "veltrix-mcp").symlink_to(server_dir)
        home = scratch / "home"
        home.mkdir()
        # The commands run in a home of their own, XDG folders included (the
        # test's own environment may point them elsewhere).
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("VELTRIX_", "GTEST_", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                    "XDG_STATE_HOME", "XDG_CACHE_HOME"))}
        env.update(HOME=str(home), VELTRIX_LOG_DIR=str(scratch / "logs"),
                   VELTRIX_SERVER_FILE=str(scratch / "mcp-server.json"))
        script = ""
        for number, block in enumerate(found, 1):
            commands = runnable(block)
            if commands is None:
                print(f"block {number} is left out: it needs a widget")
                continue
            script += f"echo '== block {number}'\n{commands}"
            ran += 1
        print(script, flush=True)
        log = scratch / "commands.log"
        limit = BLOCK_SECONDS * ran
        with open(log, "w") as out:
            proc = subprocess.Popen(["bash", "-euo", "pipefail", "-c", script], cwd=scratch, env=env,
                                    stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
            try:
                status = proc.wait(timeout=limit)
            except subprocess.TimeoutExpired:
                status = None
            try:
                os.killpg(proc.pid, signal.SIGKILL)  # a server the commands left behind
            except ProcessLookupError:
                pass
            proc.wait()
        print(log.read_text(errors="replace"))
        if status != 0:
            print("the commands " + (f"were still running after {limit} s" if status is None
                                     else f"ended with exit status {status}"))
            return 1
    print(f"{ran} of {len(found)} blocks ran")
    return 0


if __name__ == "__main__":
    sys.exit(main())
