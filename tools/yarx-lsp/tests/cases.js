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
// Names that reach a macro body only as call arguments (count, here), and
// one a body pieces together from an argument (loop$_end).
const args = {
  "arg.z": "fill\tmacro\tn,val\n\tld\tb,n\n\tld\ta,val\n\tendm\n" +
    "count\tequ\t7\n\tfill\t3,count\n\tfill\t'count+1',count\n" +
    "name\tmacro\tlab\nlab:\tnop\n\tendm\ntail\tmacro\tn\n\tjr\tn$_end\n\tendm\n" +
    "\tname\there\n\tjp\there\n\ttail\tloop\nloop_end:\n",
};
// Statements inside a macro body: each expansion's address and bytes.
const bodies = { "mac.z": macros["mac.z"] };

module.exports = [
  {
    name: "diagnostics land in the included file",
    files: { "prog.z": program["prog.z"], "inc.z": "value\tequ 3\n\tld c,\n" },
    steps: [{ diagnostics: {
      // At the end of the line: the character before the newline.
      "inc.z": [{ range: range(1, 5, 1, 6), code: "E", severity: 1, source: "yarx", message: "Expression error" }],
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
      { diagnostics: { "prog.z": [{ range: range(0, 4, 0, 11), code: "U", message: "Undeclared error" }] } },
      { change: "prog.z", text: "\tcmp b\n" },
      { diagnostics: { "prog.z": [{ range: range(0, 1, 0, 4), severity: 2, message: "warning: Non-standard syntax" }] } },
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
      { diagnostics: { "a.z": [], "b.z": null } },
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
    name: "files changed or made on disk are assembled again",
    files: program,
    steps: [
      { diagnostics: { "inc.z": [] } },
      { write: "inc.z", text: "value\tequ 3\n\tld c,\n" },
      { diagnostics: { "inc.z": [{ range: line(1), code: "E" }] } },
      { write: "new.z", text: "\tjp nowhere\n", type: 1 },
      { diagnostics: { "new.z": [{ code: "U" }] } },
    ],
  },
  {
    name: "an unsaved new include is found by the name the program gives it",
    files: { "prog.z": "\tinclude \"./sub/new.z\"\n\tld a,fresh\n" },
    steps: [
      { diagnostics: { "prog.z": [{ message: "Cannot open include file `./sub/new.z'" }] } },
      { open: "sub/new.z", text: "fresh\tequ 7\n" },
      { diagnostics: { "prog.z": [] } },
      { request: "textDocument/definition", file: "prog.z", at: [1, 7],
        expect: [{ uri: "@sub/new.z", range: range(0, 0, 0, 5) }] },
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
      { change: "prog.z", text: "start:\tld a,5\n\tread \"inc.z\"\n\tjp start\n\tld hl,value\n" },
      { request: "textDocument/definition", file: "prog.z", at: [1, 2],
        expect: [{ uri: "@inc.z", range: range(0, 0, 0, 0) }] },
      { change: "prog.z", text: program["prog.z"] },
      { request: "textDocument/references", file: "prog.z", at: [0, 2],
        params: { context: { includeDeclaration: true } },
        expect: [{ uri: "@inc.z", range: range(2, 4, 2, 9) },
                 { uri: "@prog.z", range: range(0, 0, 0, 5) },
                 { uri: "@prog.z", range: range(2, 4, 2, 9) }] },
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
      { request: "textDocument/definition", file: "mac.z", at: [1, 12],
        expect: [{ uri: "@mac.z", range: range(0, 9, 0, 12) }] },
      { request: "textDocument/references", file: "mac.z", at: [0, 14],
        params: { context: { includeDeclaration: true } },
        expect: [{ range: range(0, 13, 0, 17) }, { range: range(1, 0, 1, 4) }, { range: range(2, 6, 2, 10) }] },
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
        expect: { contents: { value: /^0000h: 3E 05\s+T-states: 7 \(Z80\), 8 \(MSX\); CPC: 2 NOPs$/ } } },
      { request: "textDocument/hover", file: "inc.z", at: [2, 2],
        expect: { contents: { value: /^0004h: 18 FA\s+T-states: 12 \(Z80\)/ } } },
    ],
  },
  {
    name: "hover: data has no time, even where its bytes would make an instruction",
    files: { "data.z": "\tdefb 3Eh,5\n\tld a,5\n" },
    steps: [
      { request: "textDocument/hover", file: "data.z", at: [0, 2], expect: { contents: { value: "0000h: 3E 05" } } },
      { request: "textDocument/hover", file: "data.z", at: [1, 2],
        expect: { contents: { value: /^0002h: 3E 05\s+T-states: 7 \(Z80\)/ } } },
    ],
  },
  {
    name: "hover on a macro body line shows each expansion; a conditional jump's two times",
    files: bodies,
    steps: [
      { request: "textDocument/hover", file: "mac.z", at: [1, 7],
        expect: { contents: { value: /^0000h: 06 04[^]*\n\n0004h: 06 05/ } } },
      { request: "textDocument/hover", file: "mac.z", at: [2, 2],
        expect: { contents: { value: /^0002h: 10 FC\s+T-states: 13\/8 \(Z80\)/ } } },
      { request: "textDocument/documentSymbol", file: "mac.z",
        expect: [{ name: "mv", kind: 6, range: range(0, 0, 3, 5), selectionRange: range(0, 0, 0, 2) }] },
      // The parameter, not the names the expansions invent for it.
      { request: "textDocument/completion", file: "mac.z", at: [1, 1], expect: [{ label: "?lab", detail: "macro parameter" }] },
      { request: "textDocument/hover", file: "mac.z", at: [5, 5],
        expect: { contents: { value: /^expansion at 0004h, 4 bytes: 06 05 10 FC\s+T-states: 20\/15 \(Z80\), 22\/17 \(MSX\); CPC: 6\/5 NOPs$/ } } },
      { request: "textDocument/hover", file: "mac.z", at: [0, 1],
        expect: { contents: { value: /^`mv`: macro \(par, \?lab\)\s+defined at mac\.z:1$/ } } },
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
    files: { "prog.z": "; \u00e9t\u00e9 \ud83d\ude00\nw\tequ 1\n\tdb '\u00e9\ud83d\ude00',w\n" },
    steps: [
      { request: "textDocument/definition", file: "prog.z", at: [2, 10],
        expect: [{ uri: "@prog.z", range: range(1, 0, 1, 1) }] },
      { request: "textDocument/references", file: "prog.z", at: [1, 0],
        params: { context: { includeDeclaration: false } },
        expect: [{ range: range(2, 10, 2, 11) }] },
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
  {
    name: "completion: symbols, macros with parameters, keywords in the typed case",
    files: Object.assign({ "up.z": "\tnop\n\tLD\n" }, program, macros),
    open: ["prog.z", "mac.z", "up.z"],
    steps: [
      { request: "textDocument/completion", file: "prog.z", at: [3, 9],
        expect: [{ label: "value", kind: 21, detail: "equ" }] },
      { request: "textDocument/completion", file: "up.z", at: [1, 3],
        expect: [{ label: "LD" }, { label: "LDD" }, { label: "LDDR" }, { label: "LDI" }, { label: "LDIR" }] },
      { request: "textDocument/completion", file: "mac.z", at: [4, 2],
        expect: [{ label: "mv", detail: "macro par, ?lab" }, { label: "m", detail: "condition" },
                 { label: "macro", detail: "directive" }, { label: "max" }, { label: "min" },
                 { label: "mlist" }, { label: "mod", detail: "operator" }] },
      { request: "textDocument/completion", file: "mac.z", at: [1, 12],
        expect: [{ label: "par", detail: "macro parameter" }, { label: "p" }, { label: "pe" },
                 { label: "phase" }, { label: "po" }, { label: "pop" }, { label: "push" }] },
    ],
  },
  {
    name: "rename across files, and its refusals",
    files: Object.assign({}, program, macros),
    open: ["prog.z", "mac.z"],
    steps: [
      { request: "textDocument/prepareRename", file: "inc.z", at: [2, 6],
        expect: { range: range(2, 4, 2, 9), placeholder: "start" } },
      { request: "textDocument/rename", file: "inc.z", at: [2, 6], params: { newName: "Begin" },
        expect: { changes: {
          "@inc.z": [{ range: range(2, 4, 2, 9), newText: "Begin" }],
          "@prog.z": [{ range: range(0, 0, 0, 5), newText: "Begin" }, { range: range(2, 4, 2, 9), newText: "Begin" }] } } },
      { request: "textDocument/rename", file: "mac.z", at: [1, 12], params: { newName: "count" },
        expect: { changes: { "@mac.z": [{ range: range(0, 9, 0, 12) }, { range: range(1, 11, 1, 14) }] } } },
      { request: "textDocument/rename", file: "prog.z", at: [0, 1], params: { newName: "djnz" },
        error: { code: -32803, message: "`djnz' is a keyword" } },
      { request: "textDocument/rename", file: "prog.z", at: [0, 1], params: { newName: "VALUE" },
        error: { message: "`VALUE' is already a name in this program" } },
      { request: "textDocument/rename", file: "prog.z", at: [0, 1], params: { newName: "1st" },
        error: { message: "`1st' is not a valid name" } },
      { request: "textDocument/rename", file: "prog.z", at: [0, 6], params: { newName: "x" },
        error: { code: -32803 } },
    ],
  },
  {
    name: "names passed as macro arguments: found and renamed in the call's line, never in the body",
    files: args,
    steps: [
      { diagnostics: { "arg.z": [] } },
      { request: "textDocument/references", file: "arg.z", at: [4, 1],
        params: { context: { includeDeclaration: true } },
        expect: [{ range: range(4, 0, 4, 5) }, { range: range(5, 8, 5, 13) },
                 { range: range(6, 7, 6, 12) }, { range: range(6, 16, 6, 21) }] },
      { request: "textDocument/definition", file: "arg.z", at: [6, 9],
        expect: [{ uri: "@arg.z", range: range(4, 0, 4, 5) }] },
      { request: "textDocument/hover", file: "arg.z", at: [5, 10],
        expect: { contents: { value: /^`count`: equ 0007h \(7\)/ } } },
      { rename: "arg.z", at: [5, 10], newName: "Total", main: "arg.z",
        expect: { changes: { "@arg.z": [
          { range: range(4, 0, 4, 5), newText: "Total" }, { range: range(5, 8, 5, 13), newText: "Total" },
          { range: range(6, 7, 6, 12), newText: "Total" }, { range: range(6, 16, 6, 21), newText: "Total" }] } } },
      // A label a call's argument defines.
      { request: "textDocument/definition", file: "arg.z", at: [14, 5],
        expect: [{ uri: "@arg.z", range: range(13, 6, 13, 10) }] },
      { request: "textDocument/references", file: "arg.z", at: [13, 7],
        params: { context: { includeDeclaration: true } },
        expect: [{ range: range(13, 6, 13, 10) }, { range: range(14, 4, 14, 8) }] },
      { rename: "arg.z", at: [14, 5], newName: "there", main: "arg.z",
        expect: { changes: { "@arg.z": [{ range: range(13, 6, 13, 10) }, { range: range(14, 4, 14, 8) }] } } },
      // n$_end in the body cannot follow loop_end: refused; loop alone is no name.
      { request: "textDocument/rename", file: "arg.z", at: [16, 2], params: { newName: "over" },
        error: { code: -32803, message: /^renamed, the program would not assemble to the same code/ } },
      { request: "textDocument/rename", file: "arg.z", at: [15, 7], params: { newName: "round" },
        error: { code: -32803, message: "no label, equate or macro here" } },
    ],
  },
  {
    name: "formatting lays statements out at tab stops and keeps the bytes",
    files: {
      "prog.z": "start:  ld a,5 ;first\n  include \"inc.z\"\nlab: or 3\n\tld a,1  or 2\n; a comment\n\n  jp start   \n",
      "inc.z": "value equ 3\n",
    },
    steps: [
      { format: "prog.z", main: "prog.z",
        text: "start:\tld\ta,5\t;first\n\tinclude\t\"inc.z\"\nlab:\tor\t3\n\tld\ta,1  or 2\n; a comment\n\n\tjp\tstart\n" },
      { format: "inc.z", main: "prog.z", text: "value\tequ\t3\n" },
      { open: "inc.z", text: "value  equ 3\r\n two: nop\r\n" },
      { format: "inc.z", main: "prog.z", text: "value\tequ\t3\r\ntwo:\tnop\r\n" },
    ],
  },
];
