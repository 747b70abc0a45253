// The table of cases for driver.js: program files, the requests at
// positions, and the answers and diagnostics expected (see driver.js).
"use strict";
const range = (l1, c1, l2, c2) => ({ start: { line: l1, character: c1 }, end: { line: l2, character: c2 } });
const line = (l) => ({ start: { line: l } });

// A main program with an include: value is defined in inc.z, start in prog.z.
const program = {
  "prog.z": "start:\tld a,5\n\tinclude \"inc.z\"\n\tjp start\n\tld hl,value\n",
  "inc.z": "value\tequ 3\n\tld b,value\n\tjr start\n",
};
const macros = {
  "mac.z": "mv\tmacro\tpar,?lab\n?lab:\tld b,par\n\tdjnz ?lab\n\tendm\n\tmv 4\n\tmv 5\n",
};

module.exports = [
  {
    name: "diagnostics land in the included file",
    files: { "prog.z": program["prog.z"], "inc.z": "value\tequ 3\n\tld c,\n" },
    steps: [{ diagnostics: {
      "inc.z": [{ range: line(1), code: "E", severity: 1, source: "yarx", message: "Expression error" }],
      "prog.z": [] } }],
  },
  {
    name: "a change that fixes an error clears it; a ranged edit",
    files: { "prog.z": "\tld a,\n\tnop\n" },
    steps: [
      { diagnostics: { "prog.z": [{ range: line(0), code: "E" }] } },
      { change: "prog.z", edits: [[0, 6, 0, 6, "1"]] },
      { diagnostics: { "prog.z": [] } },
      { change: "prog.z", text: "\tjp nowhere\n" },
      { diagnostics: { "prog.z": [{ range: line(0), code: "U", message: "Undeclared error" }] } },
    ],
  },
  {
    name: "a missing include is a fatal error on its line",
    files: { "prog.z": "\tnop\n\tinclude \"missing.z\"\n" },
    steps: [{ diagnostics: { "prog.z": [{ range: line(1), severity: 1,
      message: "Cannot open include file `missing.z'" }] } }],
  },
  {
    name: "a fatal error in an include shows on the include line too",
    files: { "prog.z": "\tnop\n\tinclude \"inc.z\"\n", "inc.z": "\tnop\n\tinclude \"gone.z\"\n" },
    steps: [{ diagnostics: {
      "inc.z": [{ range: line(1), message: "Cannot open include file `gone.z'" }],
      "prog.z": [{ range: line(1), message: "Cannot open include file `gone.z' (in inc.z:2)" }] } }],
  },
  {
    name: "a file that does not assemble at all",
    files: { "bad.z": "\x01\x02 ((((\n)))) ,,\n" },
    steps: [
      { diagnostics: { "bad.z": [{ severity: 1, message: "file bad" }] } },
      { request: "textDocument/hover", file: "bad.z", at: [0, 3], expect: null },
      { request: "textDocument/formatting", file: "bad.z", params: { options: { tabSize: 8, insertSpaces: false } },
        error: { code: -32803 } },
    ],
  },
  {
    name: "an included file is checked through its main, not alone",
    files: { "main.z": "\tinclude \"lib.z\"\nhere:\tnop\n", "lib.z": "\tjp here\n" },
    open: ["lib.z"],
    steps: [{ diagnostics: { "lib.z": [] } },
            { request: "textDocument/definition", file: "lib.z", at: [0, 5],
              expect: [{ uri: "@main.z", range: range(1, 0, 1, 4) }] }],
  },
  {
    name: "yarx.main names the main programs",
    files: { "a.z": "\tnop\n", "b.z": "\tld a,\n" },
    settings: { yarx: { main: ["a.z"] } },
    open: ["a.z"],
    steps: [
      { diagnostics: { "a.z": [], "b.z": [] } },
      { config: { yarx: { main: ["b.z"] } } },
      { diagnostics: { "b.z": [{ code: "E" }] } },
    ],
  },
  {
    name: "an unsaved buffer is assembled in place of its file",
    files: program,
    open: ["prog.z", "inc.z"],
    steps: [
      { change: "inc.z", text: "value\tequ 3\n\tld b,nothing\n" },
      { diagnostics: { "inc.z": [{ range: line(1), code: "U" }] } },
    ],
  },
  {
    name: "definition and references across include files",
    files: program,
    steps: [
      { request: "textDocument/definition", file: "prog.z", at: [3, 8],
        expect: [{ uri: "@inc.z", range: range(0, 0, 0, 5) }] },
      { request: "textDocument/definition", file: "prog.z", at: [1, 11],
        expect: [{ uri: "@inc.z", range: range(0, 0, 0, 0) }] },
      { request: "textDocument/references", file: "prog.z", at: [0, 2],
        params: { context: { includeDeclaration: true } },
        expect: [{ uri: "@prog.z", range: range(0, 0, 0, 5) },
                 { uri: "@prog.z", range: range(2, 4, 2, 9) },
                 { uri: "@inc.z", range: range(2, 4, 2, 9) }] },
      { request: "textDocument/references", file: "inc.z", at: [1, 7],
        params: { context: { includeDeclaration: false } },
        expect: [{ uri: "@inc.z", range: range(1, 6, 1, 11) },
                 { uri: "@prog.z", range: range(3, 7, 3, 12) }] },
    ],
  },
  {
    name: "macros and macro parameters",
    files: macros,
    steps: [
      { request: "textDocument/definition", file: "mac.z", at: [4, 2],
        expect: [{ uri: "@mac.z", range: range(0, 0, 0, 2) }] },
      { request: "textDocument/definition", file: "mac.z", at: [1, 9],
        expect: [{ uri: "@mac.z", range: range(0, 9, 0, 12) }] },
      { request: "textDocument/references", file: "mac.z", at: [0, 1],
        params: { context: { includeDeclaration: false } },
        expect: [{ range: range(4, 1, 4, 3) }, { range: range(5, 1, 5, 3) }] },
    ],
  },
  {
    name: "hover: a name's value and kind; a statement's address and bytes",
    files: program,
    steps: [
      { request: "textDocument/hover", file: "prog.z", at: [3, 9],
        expect: { contents: { kind: "markdown", value: /^`value`: equ 0003h \(3\)\s+defined at inc\.z:1$/ } } },
      { request: "textDocument/hover", file: "prog.z", at: [2, 6],
        expect: { contents: { value: /^`start`: label 0000h \(0\)/ } } },
      { request: "textDocument/hover", file: "prog.z", at: [0, 8],
        expect: { contents: { value: /^0000h: 3E 05/ } } },
      { request: "textDocument/hover", file: "inc.z", at: [2, 2],
        expect: { contents: { value: /^0004h: 18 FA/ } } },
    ],
  },
  {
    name: "document and workspace symbols",
    files: program,
    steps: [
      { request: "textDocument/documentSymbol", file: "inc.z",
        expect: [{ name: "value", kind: 14, range: range(0, 0, 0, 11), selectionRange: range(0, 0, 0, 5) }] },
      { request: "workspace/symbol", params: { query: "ST" },
        expect: [{ name: "start", kind: 12, location: { uri: "@prog.z", range: range(0, 0, 0, 5) } }] },
    ],
  },
  {
    name: "positions count UTF-16 units",
    files: { "prog.z": "; \u00e9t\u00e9 \ud83d\ude00\nv\tequ 1\n\tdb '\u00e9\ud83d\ude00',v\n" },
    steps: [
      { request: "textDocument/definition", file: "prog.z", at: [2, 9],
        expect: [{ uri: "@prog.z", range: range(1, 0, 1, 1) }] },
      { request: "textDocument/references", file: "prog.z", at: [1, 0],
        params: { context: { includeDeclaration: false } },
        expect: [{ range: range(2, 9, 2, 10) }] },
    ],
  },
  {
    name: "bad parameters get an error and the server goes on",
    files: program,
    steps: [
      { request: "textDocument/hover", params: { textDocument: { uri: "untitled:1" }, position: { line: 0, character: 0 } },
        error: { code: -32602 } },
      { request: "textDocument/definition", file: "prog.z", params: { position: { line: "x" } }, error: { code: -32602 } },
      { request: "textDocument/hover", file: "prog.z", at: [99, 99], expect: null },
      { request: "textDocument/hover", file: "prog.z", at: [0, 8], expect: { contents: { value: /^0000h/ } } },
    ],
  },
];
