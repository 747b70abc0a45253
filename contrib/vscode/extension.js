// Starts yarx-lsp for yarx sources through vscode-languageclient. Plain
// JavaScript: nothing to build (run `npm install` once in this folder).
"use strict";
const vscode = require("vscode");
const { LanguageClient } = require("vscode-languageclient/node");

let client;

function activate(context) {
  const settings = vscode.workspace.getConfiguration("yarx");
  const command = settings.get("server.path") || "yarx-lsp";
  client = new LanguageClient(
    "yarx",
    "yarx language server",
    { command, args: [] },
    {
      documentSelector: [{ scheme: "file", language: "yarx" }],
      // The main programs; later changes of the yarx section reach the
      // server as workspace/didChangeConfiguration.
      initializationOptions: { yarx: { main: settings.get("main") || [] } },
      // Sources changed outside the editor (a checkout, a generator).
      synchronize: {
        configurationSection: "yarx",
        fileEvents: vscode.workspace.createFileSystemWatcher("**/*.z"),
      },
    },
  );
  context.subscriptions.push({ dispose: () => client && client.stop() });
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
