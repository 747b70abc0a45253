// Runs the table of cases in cases.js against yarx-lsp, as an editor
// would: a real client connection (vscode-jsonrpc), one server per case.
//   node driver.js YARX_LSP CASES_JS
//
// A case: { name, files: {name: text}, open: [names] (default: the first
// file), settings (initializationOptions), steps: [...] }. A step is one of
//   { request, file, at: [line, character], params, expect | error }
//   { change: file, text } or { change: file, edits: [[l, c, l, c, text]] }
//   { open: file, text }: a buffer opened with a text that is on no disk
//   { write: file, text, type }: the file changes on disk (type 1 made, 2
//     changed), told by workspace/didChangeWatchedFiles
//   { diagnostics: { file: [{ line, code, severity, message, range }] } }:
//     the last list published for each file (one must have been published;
//     null: none, or an empty one)
//   { format: file, main, text }: the formatted text; yarx assembles `main`
//     to the same object bytes before and after (YARX names yarx)
//   { rename: file, at, newName, main, expect }: the rename's edits, applied
//     to the texts; yarx assembles `main` with no error and to the same
//     object bytes before and after
// `expect` matches the result partly: every key it names must match, arrays
// element by element; a string or key "@name" stands for the file's URI.
"use strict";
const cp = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const rpc = require("vscode-jsonrpc/node");
const { pathToFileURL } = require("url");

const [server, casesFile, yarx] = process.argv.slice(2);
const cases = require(path.resolve(casesFile));

function uriOf(dir, name) { return pathToFileURL(path.join(dir, name)).href; }

// The mismatches between an expectation and a value, as "where: text" lines.
function compare(expected, actual, dir, where, out) {
  if (typeof expected === "string" && expected.startsWith("@")) expected = uriOf(dir, expected.slice(1));
  if (expected instanceof RegExp) {
    if (typeof actual !== "string" || !expected.test(actual))
      out.push(`${where}: expected ${expected}, got ${JSON.stringify(actual)}`);
  } else if (Array.isArray(expected)) {
    if (!Array.isArray(actual) || actual.length !== expected.length) {
      out.push(`${where}: expected ${expected.length} items, got ${JSON.stringify(actual)}`);
      return;
    }
    expected.forEach((e, i) => compare(e, actual[i], dir, `${where}[${i}]`, out));
  } else if (expected !== null && typeof expected === "object") {
    if (actual === null || typeof actual !== "object") {
      out.push(`${where}: expected an object, got ${JSON.stringify(actual)}`);
      return;
    }
    for (const key of Object.keys(expected)) {
      const name = key.startsWith("@") ? uriOf(dir, key.slice(1)) : key;
      compare(expected[key], actual[name], dir, `${where}.${key}`, out);
    }
  } else if (expected !== actual) {
    out.push(`${where}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
  }
}

// Applies TextEdits (UTF-16 positions are JavaScript string indices).
function applyEdits(text, edits) {
  const lines = text.split("\n");
  const offset = (p) => {
    let at = 0;
    for (let l = 0; l < p.line && l < lines.length; l++) at += lines[l].length + 1;
    return Math.min(p.line < lines.length ? at + Math.min(p.character, lines[p.line].length) : text.length, text.length);
  };
  const sorted = edits.map((e) => [offset(e.range.start), offset(e.range.end), e.newText]).sort((a, b) => b[0] - a[0]);
  for (const [begin, end, newText] of sorted) text = text.slice(0, begin) + newText + text.slice(end);
  return text;
}

// The object bytes yarx makes of `main` from the texts (by file name), in
// a directory of their own; "none" without an object, "failed" with errors.
function objectBytes(texts, main) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "yarx-lsp-copy-"));
  try {
    for (const [name, text] of Object.entries(texts)) {
      fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
      fs.writeFileSync(path.join(dir, name), text);
    }
    const run = cp.spawnSync(yarx, [main], { cwd: dir });
    const bin = path.join(dir, main.replace(/\.z$/, ".bin"));
    if (!fs.existsSync(bin)) return "none";
    return run.status === 0 ? fs.readFileSync(bin).toString("hex") : "failed";
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function range(l1, c1, l2, c2) { return { start: { line: l1, character: c1 }, end: { line: l2, character: c2 } }; }

async function runCase(c) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "yarx-lsp-"));
  const problems = [];
  try {
    for (const [name, text] of Object.entries(c.files)) {
      fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
      fs.writeFileSync(path.join(dir, name), text);
    }
    // The server's own working directory is not the workspace.
    const child = cp.spawn(server, [], { cwd: os.tmpdir(), stdio: ["pipe", "pipe", "inherit"] });
    const exited = new Promise((resolve) => child.on("exit", (code) => resolve(code)));
    const connection = rpc.createMessageConnection(
      new rpc.StreamMessageReader(child.stdout), new rpc.StreamMessageWriter(child.stdin));
    const diagnostics = {};
    connection.onNotification("textDocument/publishDiagnostics", (p) => { diagnostics[p.uri] = p.diagnostics; });
    connection.listen();
    const texts = Object.assign({}, c.files);
    const versions = {};
    await connection.sendRequest("initialize", {
      processId: process.pid, rootUri: pathToFileURL(dir).href,
      workspaceFolders: [{ uri: pathToFileURL(dir).href, name: "case" }],
      capabilities: {}, initializationOptions: c.settings || null,
    });
    connection.sendNotification("initialized", {});
    for (const name of c.open || [Object.keys(c.files)[0]]) {
      versions[name] = 1;
      connection.sendNotification("textDocument/didOpen", {
        textDocument: { uri: uriOf(dir, name), languageId: "yarx", version: 1, text: texts[name] } });
    }
    for (const [i, step] of (c.steps || []).entries()) {
      const where = `step ${i}`;
      if (step.change) {
        const uri = uriOf(dir, step.change);
        versions[step.change] = (versions[step.change] || 1) + 1;
        if (!step.edits) texts[step.change] = step.text;
        const changes = step.edits
          ? step.edits.map(([l1, c1, l2, c2, text]) => ({ range: range(l1, c1, l2, c2), text }))
          : [{ text: step.text }];
        connection.sendNotification("textDocument/didChange", {
          textDocument: { uri, version: versions[step.change] }, contentChanges: changes });
      } else if (step.open) {
        texts[step.open] = step.text;
        connection.sendNotification("textDocument/didOpen", {
          textDocument: { uri: uriOf(dir, step.open), languageId: "yarx", version: 1, text: step.text } });
      } else if (step.write) {
        fs.writeFileSync(path.join(dir, step.write), step.text);
        texts[step.write] = step.text;
        connection.sendNotification("workspace/didChangeWatchedFiles", {
          changes: [{ uri: uriOf(dir, step.write), type: step.type || 2 }] });
      } else if (step.config) {
        connection.sendNotification("workspace/didChangeConfiguration", { settings: step.config });
      } else if (step.diagnostics) {
        // Any request answers after the diagnostics of earlier changes.
        await connection.sendRequest("workspace/symbol", { query: "" });
        for (const [name, list] of Object.entries(step.diagnostics)) {
          const uri = uriOf(dir, name);
          if (list === null) {
            if (diagnostics[uri] && diagnostics[uri].length)
              problems.push(`${where} diagnostics of ${name}: expected none, got ${JSON.stringify(diagnostics[uri])}`);
          } else if (!(uri in diagnostics)) problems.push(`${where} diagnostics of ${name}: none were published`);
          else compare(list, diagnostics[uri], dir, `${where} diagnostics of ${name}`, problems);
        }
      } else if (step.format) {
        const edits = await connection.sendRequest("textDocument/formatting", {
          textDocument: { uri: uriOf(dir, step.format) }, options: { tabSize: 8, insertSpaces: false } });
        const text = applyEdits(texts[step.format], edits || []);
        if (text !== step.text) problems.push(`${where} formatting: got ${JSON.stringify(text)}`);
        // The buffers as they are, and with the formatted file.
        const before = objectBytes(texts, step.main);
        const after = objectBytes(Object.assign({}, texts, { [step.format]: text }), step.main);
        if (before === "none" || before !== after)
          problems.push(`${where} formatting: the object bytes changed (${before} then ${after})`);
      } else if (step.rename) {
        let result;
        try {
          result = await connection.sendRequest("textDocument/rename", {
            textDocument: { uri: uriOf(dir, step.rename) },
            position: { line: step.at[0], character: step.at[1] }, newName: step.newName });
        } catch (e) {
          problems.push(`${where} rename: error ${e.code} ${e.message}`);
          continue;
        }
        if (step.expect) compare(step.expect, result, dir, `${where} rename`, problems);
        const renamed = Object.assign({}, texts);
        for (const [uri, edits] of Object.entries((result && result.changes) || {})) {
          const name = Object.keys(texts).find((n) => uriOf(dir, n) === uri);
          if (name === undefined) problems.push(`${where} rename: an edit of an unknown file ${uri}`);
          else renamed[name] = applyEdits(texts[name], edits);
        }
        const before = objectBytes(texts, step.main), after = objectBytes(renamed, step.main);
        if (before === "none" || before === "failed" || before !== after)
          problems.push(`${where} rename: the object bytes changed (${before} then ${after})`);
      } else if (step.request) {
        const params = Object.assign({}, step.params || {});
        if (step.file) params.textDocument = { uri: uriOf(dir, step.file) };
        if (step.at) params.position = { line: step.at[0], character: step.at[1] };
        let result, error;
        try {
          result = await connection.sendRequest(step.request, params);
        } catch (e) {
          error = e;
        }
        if ("error" in step) {
          if (!error) problems.push(`${where} ${step.request}: expected an error, got ${JSON.stringify(result)}`);
          else compare(step.error, { code: error.code, message: error.message }, dir, `${where} ${step.request} error`, problems);
        } else if (error) {
          problems.push(`${where} ${step.request}: error ${error.code} ${error.message}`);
        } else {
          compare(step.expect, result, dir, `${where} ${step.request}`, problems);
        }
      }
    }
    await connection.sendRequest("shutdown");
    connection.sendNotification("exit");
    const code = await Promise.race([exited, new Promise((r) => setTimeout(() => r("timeout"), 5000))]);
    if (code !== 0) problems.push(`exit status ${code} after shutdown and exit`);
    connection.dispose();
  } catch (e) {
    problems.push(`the session failed: ${e.stack || e}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  return problems;
}

(async () => {
  let failed = 0;
  for (const c of cases) {
    const problems = await runCase(c);
    if (problems.length) {
      failed++;
      console.log(`FAIL ${c.name}`);
      for (const p of problems) console.log(`  ${p}`);
    } else {
      console.log(`ok   ${c.name}`);
    }
  }
  console.log(`${cases.length - failed} of ${cases.length} cases passed`);
  process.exit(failed ? 1 : 0);
})();
