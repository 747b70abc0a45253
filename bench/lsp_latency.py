#!/usr/bin/env python3
"""Diagnostics latency of yarx-lsp: the time from a change to its diagnostics.

    lsp_latency.py YARX_LSP DIR [CHANGES]

DIR holds a generated program (prog.z and its include). The script opens
prog.z in the server as an editor would, then makes CHANGES edits (40),
each inserting a line with an error near the top (every address after it
moves) or taking it away again, and times
each from writing the didChange to reading the publishDiagnostics it
causes. Prints the median and the largest time in milliseconds.
"""
import json
import os
import pathlib
import signal
import statistics
import subprocess
import sys
import time


def send(pipe, message):
    body = json.dumps(message).encode()
    pipe.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
    pipe.flush()


def receive(pipe):
    length = None
    while True:
        line = pipe.readline()
        if not line:
            raise SystemExit("lsp_latency: the server ended")
        line = line.strip()
        if not line:
            break
        name, _, value = line.partition(b":")
        if name.lower() == b"content-length":
            length = int(value)
    return json.loads(pipe.read(length))


def wait_for(pipe, wanted):
    while True:
        message = receive(pipe)
        if wanted(message):
            return message


def main():
    server, directory = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    changes = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    source = directory / "prog.z"
    uri = source.as_uri()
    text = source.read_text()
    lines = text.count("\n")
    signal.alarm(120)  # a server that stops answering fails the run
    process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    send(process.stdin, {"jsonrpc": "2.0", "id": 1, "method": "initialize",
                         "params": {"rootUri": directory.as_uri(), "capabilities": {}}})
    wait_for(process.stdout, lambda m: m.get("id") == 1)
    send(process.stdin, {"jsonrpc": "2.0", "method": "initialized", "params": {}})
    send(process.stdin, {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
        "textDocument": {"uri": uri, "languageId": "yarx", "version": 1, "text": text}}})
    is_ours = lambda m: (m.get("method") == "textDocument/publishDiagnostics"
                         and m["params"]["uri"] == uri)
    wait_for(process.stdout, is_ours)
    times = []
    for change in range(changes):
        broken = change % 2 == 0
        start = {"line": 2, "character": 0}
        if broken:
            edit = {"range": {"start": start, "end": start}, "text": "\tld a,\n"}
        else:
            edit = {"range": {"start": start, "end": {"line": 3, "character": 0}},
                    "text": ""}
        began = time.perf_counter()
        send(process.stdin, {"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
            "textDocument": {"uri": uri, "version": change + 2}, "contentChanges": [edit]}})
        message = wait_for(process.stdout, is_ours)
        times.append((time.perf_counter() - began) * 1000)
        if bool(message["params"]["diagnostics"]) != broken:
            raise SystemExit("lsp_latency: the diagnostics do not follow the change")
    send(process.stdin, {"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
    wait_for(process.stdout, lambda m: m.get("id") == 2)
    send(process.stdin, {"jsonrpc": "2.0", "method": "exit"})
    process.wait(timeout=10)
    print("yarx-lsp: diagnostics for a %s-line program: median %.1f ms, max %.1f ms "
          "over %d changes" % (format(lines, ","), statistics.median(times), max(times), changes))


if __name__ == "__main__":
    main()
