// What DeZog takes from an SLD file's comment records: its watchpoint,
// assertion and logpoint lines, each with its address, one a line:
//   KIND ADDRESS TEXT
// loaded as DeZog's simulator loads it for a 64K machine ("memoryModel":
// "RAM"), or with --zx48k for a 48K Spectrum ("ZX48K"); then any issue
// DeZog reported, as "issue: TEXT".
//
//   node dezog_comments.js DEZOG_DIR FILE.sld [--zx48k]
'use strict';
const path = require('path');
const [dezog, sld, model] = process.argv.slice(2);
const D = require(path.join(dezog, 'dezog-sld.js'));

const issues = [];
D.LabelsClass.addDiagnosticsErrorFunc = (message) => issues.push(String(message).split('\n')[0]);
const labels = new D.LabelsClass();
const memory = model === '--zx48k' ? new D.MemoryModelZx48k() : new D.MemoryModelAllRam();
process.chdir(path.dirname(path.resolve(sld)));
try {
	labels.readListFiles({sjasmplus: [{path: D.Utility.escapePathForGlob(
		D.UnifiedPath.getUnifiedPath(path.resolve(path.basename(sld)))), srcDirs: [''], excludeFiles: []}]},
		memory);
} catch (e) {
	issues.push(String(e.message).split('\n')[0]);
}
// A long address is the 16-bit one plus (bank + 1) << 16.
const hex4 = (long) => (long & 0xFFFF).toString(16).toUpperCase().padStart(4, '0');
for (const [kind, lines] of [['WPMEM', labels.getWatchPointLines()],
	['ASSERTION', labels.getAssertionLines()], ['LOGPOINT', labels.getLogPointLines()]]) {
	for (const l of lines) console.log(`${kind} ${hex4(l.address)} ${l.line}`);
}
for (const issue of issues) console.log('issue: ' + issue);
