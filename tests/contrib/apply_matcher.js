// Applies the problem matchers of a VS Code tasks.json to a file of yarx
// output, line by line as VS Code does, and prints one problem a line:
// file|line|E or W|message (line 0 for a problem on a whole file).
// Usage: node apply_matcher.js tasks.json yarx.err
"use strict";
const fs = require("fs");

const tasks = JSON.parse(fs.readFileSync(process.argv[2], "utf8")).tasks;
const lines = fs.readFileSync(process.argv[3], "utf8").split("\n");

for (const task of tasks) {
  for (const matcher of task.problemMatcher) {
    matcher.regex = new RegExp(matcher.pattern.regexp);
  }
}
for (const line of lines) {
  for (const task of tasks) {
    // VS Code gives a line to the first matcher that takes it.
    for (const matcher of task.problemMatcher) {
      const m = matcher.regex.exec(line);
      if (!m) continue;
      const p = matcher.pattern;
      const where = p.kind === "file" ? 0 : Number(m[p.line]);
      const severity = matcher.severity === "warning" ? "W" : "E";
      console.log(`${m[p.file]}|${where}|${severity}|${m[p.message]}`);
      break;
    }
  }
}
