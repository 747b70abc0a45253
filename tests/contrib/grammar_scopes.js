// The TextMate grammar of contrib/vscode: every keyword of yarx's keyword
// table, and each sample of samples.txt, gets the expected scope.  A small
// tokenizer does what a TextMate engine does on one line: from the current
// position, the pattern whose match starts first wins (ties go to the
// earlier pattern); a begin/end rule covers up to its end match, and a
// match rule's captures give their parts of the match their own scopes.
// Usage: node grammar_scopes.js GRAMMAR KEYWORDS SAMPLES
"use strict";
const fs = require("fs");
const [grammarFile, keywordFile, sampleFile] = process.argv.slice(2);
const grammar = JSON.parse(fs.readFileSync(grammarFile, "utf8"));

// Oniguruma's leading (?i) becomes JavaScript's i flag.
function regex(source) {
  const ci = source.startsWith("(?i)");
  return new RegExp(ci ? source.slice(4) : source, ci ? "dgi" : "dg");
}

// The grammar's patterns in order, includes resolved.
function flatten(patterns, out) {
  for (const p of patterns) {
    if (p.include) flatten([grammar.repository[p.include.slice(1)]], out);
    else if (p.patterns && !p.begin) flatten(p.patterns, out);
    else out.push(p);
  }
  return out;
}
const rules = flatten(grammar.patterns, []).map((p) => ({
  name: p.name,
  match: regex(p.match || p.begin),
  end: p.end && regex(p.end),
  captures: p.captures,
}));

// The scope at column col inside match m of rule r: a capture's, else the rule's.
function captureScope(r, m, col) {
  for (const [group, capture] of Object.entries(r.captures || {})) {
    const span = m.indices[group];
    if (span && col >= span[0] && col < span[1]) return capture.name;
  }
  return r.name;
}

// The scope at column col of line (undefined where no rule applies).
function scopeAt(line, col) {
  let pos = 0;
  while (pos < line.length) {
    let best = null;
    for (const r of rules) {
      r.match.lastIndex = pos;
      const m = r.match.exec(line);
      if (m && m[0].length > 0 && (!best || m.index < best.start)) {
        let stop = m.index + m[0].length;
        if (r.end) {
          r.end.lastIndex = stop;
          const e = r.end.exec(line);
          stop = e ? e.index + e[0].length : line.length;
        }
        best = { start: m.index, stop, rule: r, match: m };
      }
    }
    if (!best) return undefined;
    if (col < best.start) return undefined;
    if (col < best.stop) return captureScope(best.rule, best.match, col);
    pos = best.stop;
  }
  return undefined;
}

let failures = 0;
const keywords = fs.readFileSync(keywordFile, "utf8").split("\n").filter(Boolean);
for (const kw of keywords) {
  if (!scopeAt("\t" + kw, 1)) {
    console.log(`keyword '${kw}' has no scope`);
    failures++;
  }
}
const samples = fs.readFileSync(sampleFile, "utf8").split("\n")
  .filter((l) => l && !l.startsWith("#"));
for (const sample of samples) {
  const [text, , want, at] = sample.split("\t");
  const atStart = text.startsWith("^");
  const body = text.replace(/\\t/g, "\t");
  const line = atStart ? body.slice(1) : "\tdefb\t" + body;
  const col = at ? line.indexOf(at) : atStart ? 0 : 6;
  if (col < 0) {
    console.log(`'${text}': no '${at}' in the line`);
    failures++;
    continue;
  }
  const got = scopeAt(line, col) || "";
  if (!got.startsWith(want)) {
    console.log(`'${text}': scope '${got}', expected '${want}'`);
    failures++;
  }
}
if (failures) process.exit(1);
console.log(`TextMate grammar: ${keywords.length} keywords and ${samples.length} samples scoped`);
