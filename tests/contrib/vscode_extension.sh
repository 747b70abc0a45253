#!/bin/bash
# The VS Code extension's start of yarx-lsp: extension.js is loaded with
# stand-ins for the vscode and vscode-languageclient modules, and what it
# hands the language client must match the manifest (language id, the
# settings it declares) and the server's settings shape.
# Usage: vscode_extension.sh SOURCE_DIR
set -u
root=$1
source "$root/tests/lib.sh"
need_tool node
node - "$root/contrib/vscode" <<'JS'
const assert = require("assert"), Module = require("module"), path = require("path");
const dir = process.argv[2];
const pkg = require(path.join(dir, "package.json"));
const seen = {};
const settings = { main: ["game.z"], "server.path": "/opt/bin/yarx-lsp" };
const stubs = {
  vscode: { workspace: {
    getConfiguration: (section) => {
      seen.section = section;
      return { get: (key) => settings[key] };
    },
    createFileSystemWatcher: (glob) => ({ glob }),
  } },
  "vscode-languageclient/node": { LanguageClient: class {
    constructor(id, name, server, client) { Object.assign(seen, { id, server, client }); }
    start() { seen.started = true; return Promise.resolve(); }
    stop() { seen.stopped = true; return Promise.resolve(); }
  } },
};
const load = Module._load;
Module._load = function (request, ...rest) {
  return request in stubs ? stubs[request] : load.call(this, request, ...rest);
};
const extension = require(path.resolve(dir, pkg.main));
const context = { subscriptions: [] };
extension.activate(context);
const properties = pkg.contributes.configuration.properties;
assert.ok(pkg.activationEvents.includes("onLanguage:" + pkg.contributes.languages[0].id));
assert.ok(pkg.dependencies["vscode-languageclient"]);
assert.ok(properties["yarx.main"] && properties["yarx.server.path"]);
assert.strictEqual(seen.section, "yarx");
assert.strictEqual(seen.server.command, "/opt/bin/yarx-lsp");
assert.strictEqual(seen.client.documentSelector[0].language, pkg.contributes.languages[0].id);
assert.deepStrictEqual(seen.client.initializationOptions, { yarx: { main: ["game.z"] } });
assert.strictEqual(seen.client.synchronize.configurationSection, "yarx");
assert.strictEqual(seen.client.synchronize.fileEvents.glob, "**/*.z");
assert.ok(seen.started);
delete settings["server.path"];
extension.activate(context);
assert.strictEqual(seen.server.command, properties["yarx.server.path"].default);
context.subscriptions.forEach((s) => s.dispose());
assert.ok(seen.stopped);
console.log("the extension starts", seen.server.command, "for", seen.client.documentSelector[0].language);
JS
