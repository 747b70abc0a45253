#!/bin/bash
# The TextMate grammar against yarx's keyword table and samples.txt (see
# grammar_scopes.js), and the extension manifest against the grammar.
# Usage: vscode_grammar.sh SOURCE_DIR
set -u
root=$1
source "$root/tests/lib.sh"
need_tool node
make_work_dir
read_keywords "$root" "$work/keywords"
node - "$root/contrib/vscode" <<'JS' || exit 1
const fs = require("fs"), path = require("path");
const dir = process.argv[2];
const pkg = JSON.parse(fs.readFileSync(path.join(dir, "package.json"), "utf8"));
const g = pkg.contributes.grammars[0];
const grammar = JSON.parse(fs.readFileSync(path.join(dir, g.path), "utf8"));
const lang = pkg.contributes.languages[0];
JSON.parse(fs.readFileSync(path.join(dir, lang.configuration), "utf8"));
if (grammar.scopeName !== g.scopeName || g.language !== lang.id || !lang.extensions.includes(".z")) {
  console.log("package.json does not match the grammar");
  process.exit(1);
}
JS
node "$root/tests/contrib/grammar_scopes.js" "$root/contrib/vscode/syntaxes/yarx.tmLanguage.json" \
    "$work/keywords" "$root/tests/contrib/samples.txt"
