// Renders messages of a Fluent resource with the reference implementation
// (@fluent/bundle), for comparison with the engine's own renderer.
//
//   node render.mjs <resource.ftl> <cases.json>
//
// cases.json: [{"id": "...", "args": {"name": number | string, ...}}, ...]
// Prints {"messages": <ids in the resource>, "texts": [<text per case>]}.
// Numbers are written without the three-digit cap of Intl's default, as the
// engine writes them; placeables are not isolated.
import { readFileSync } from "node:fs";
import { FluentBundle, FluentNumber, FluentResource } from "@fluent/bundle";

const [, , ftlPath, casesPath] = process.argv;
if (!ftlPath || !casesPath) {
  console.error("usage: node render.mjs <resource.ftl> <cases.json>");
  process.exit(2);
}

const resource = new FluentResource(readFileSync(ftlPath, "utf8"));
const bundle = new FluentBundle("en", { useIsolating: false });
const errors = bundle.addResource(resource);
if (errors.length) {
  console.error(errors.map(String).join("\n"));
  process.exit(1);
}

const cases = JSON.parse(readFileSync(casesPath, "utf8"));
const texts = cases.map(({ id, args }) => {
  const message = bundle.getMessage(id);
  if (!message || !message.value) return id;
  const values = {};
  for (const [name, value] of Object.entries(args)) {
    values[name] = typeof value === "number" ? new FluentNumber(value, { maximumFractionDigits: 20 }) : value;
  }
  return bundle.formatPattern(message.value, values, []);
});
process.stdout.write(JSON.stringify({ messages: resource.body.length, texts }));
