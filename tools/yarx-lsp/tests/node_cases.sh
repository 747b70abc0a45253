#!/bin/bash
# The table of cases (cases.js) run by driver.js over the client libraries
# vscode-jsonrpc and vscode-languageserver-protocol, which npm installs
# into the build tree on the first run. Skipped (77) without node or npm,
# or when the packages cannot be installed (no registry).
#   node_cases.sh YARX_LSP BUILD_DIR YARX
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/lib.sh"
lsp=$1
modules=$2/lsp-node
need_tool node
need_tool npm
if [[ ! -f $modules/node_modules/vscode-languageserver-protocol/package.json ]]; then
    mkdir -p "$modules"
    npm install --prefix "$modules" --no-audit --no-fund --no-save --loglevel=error \
        vscode-jsonrpc@8.2.0 vscode-languageserver-protocol@3.17.5 > "$modules/npm.log" 2>&1 || {
        tail -5 "$modules/npm.log"
        echo "npm could not install the client libraries: skipped"
        exit 77
    }
fi
NODE_PATH=$modules/node_modules node "$here/driver.js" "$lsp" "$here/cases.js" "$3"
