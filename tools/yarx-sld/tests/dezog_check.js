// Compares what DeZog makes of an SLD file (sld-map's JSON) with what yarx's
// own listing says the program is: the listing, written with every line and
// every macro expansion shown (yarx -L -m), gives each instruction's file,
// line, address and bytes, each data line's bytes, and each label.
//
//   node dezog_check.js SOURCE LISTING MAP.json [TRACE...]
//   node dezog_check.js SOURCE LISTING --sld FILE.sld [TRACE...]
//
// With --sld, where DeZog's reader is not at hand, the map is the SLD
// file's own records read plainly: its T records, each line's first one,
// its L records.
//
// DeZog must have loaded the file with no warning; every instruction's
// address must map to its line (a T record, not DeZog's fill after one);
// no other address may have a T record (so none inside data); each line's
// breakpoint is its first instruction; every label and equate is known with
// its value and line. Each TRACE holds the addresses a run started an
// instruction at, and each of them must be an instruction's address.
// Prints "N addresses, M lines, L labels" (DeZog's counts), or the faults
// with status 1.
'use strict';
const fs = require('fs');

const hex4 = (n) => n.toString(16).toUpperCase().padStart(4, '0');

// The map an SLD file's records give, in sld-map's form, without DeZog.
function plainMap(file) {
	const map = {addresses: {}, estimated: [], lines: {}, labels: {}, errors: []};
	for (const record of fs.readFileSync(file, 'utf8').split('\n')) {
		const f = record.split('|');
		if (!f[0] || f.length < 8) continue;
		const value = parseInt(f[5], 10);
		if (f[6] === 'T') {
			map.addresses[hex4(value)] = [f[0], +f[1]];
			const key = f[0] + ':' + f[1];
			if (!(key in map.lines)) map.lines[key] = hex4(value);
		} else if (f[6] === 'L') {
			const name = f[7].split(',')[1];
			map.labels[name] = {raw: (value >>> 0).toString(16), file: f[0], line: +f[1]};
		}
	}
	return map;
}

const args = process.argv.slice(2);
const plain = args[2] === '--sld';
const [source, listingFile, mapFile, ...traces] = plain ? [...args.slice(0, 2), ...args.slice(3)] : args;
const map = plain ? plainMap(mapFile) : JSON.parse(fs.readFileSync(mapFile, 'utf8'));
const faults = [];
const fault = (text) => faults.push(text);

const dataWords = new Set(['defb', 'defw', 'defs', 'defm', 'db', 'dw', 'ds', 'ascii']);

// The listing: "NNNN:<TAB>AAAA  BYTES<TAB>text" or "NNNN:<TAB><TAB><TAB>text",
// continuation bytes on "<TAB>      BYTES" lines, "**** FILE ****" where the
// file changes.
function readListing(text) {
	const lines = [];
	let file = source;
	for (const row of text.split('\n')) {
		if (/^(Statistics|Error report|Symbol Table):/.test(row)) break;
		let m = /^\*\*\*\* (.*) \*\*\*\*$/.exec(row);
		if (m) { file = m[1]; continue; }
		m = /^\t {6}([0-9A-F]+)$/.exec(row);
		if (m && lines.length) { lines[lines.length - 1].size += m[1].length / 2; continue; }
		m = /^ *(\d+):\t(?:([0-9A-F]{4})  ([0-9A-F]*) *\t|\t\t)(.*)$/.exec(row);
		if (!m) continue;
		const address = m[2] === undefined ? undefined : parseInt(m[2], 16);
		lines.push({file, line: +m[1], address, size: (m[3] || '').length / 2, text: m[4]});
	}
	return lines;
}

// A statement's label, if any, and its first word after it.
function parts(text) {
	let label, rest = text;
	let m = /^([^\s:;]+):/.exec(text) || /^\.([^\s:;]+)/.exec(text);
	if (m) { label = m[1]; rest = text.slice(m[0].length); }
	const word = (/^\s*([^\s;]+)/.exec(rest) || [])[1];
	if (!label && (m = /^([^\s:;]+)\s+equ\b/i.exec(text))) return {equate: m[1], word: 'equ'};
	return {label, word: word && word.toLowerCase()};
}

const listed = readListing(fs.readFileSync(listingFile, 'utf8'));
const instructions = [];
const labels = new Map();
for (const l of listed) {
	const {label, equate, word} = parts(l.text);
	const name = (label || equate || '').toLowerCase().slice(0, 40);
	if (name && l.address !== undefined) labels.set(name, {value: l.address, file: l.file, line: l.line});
	if (l.size > 0 && !dataWords.has(word)) instructions.push(l);
}

if (map.errors.length) fault('DeZog reports: ' + JSON.stringify(map.errors));

// Every instruction's address is its line's, through a T record.
const estimated = new Set(map.estimated);
const code = new Set();
for (const i of instructions) {
	const a = hex4(i.address);
	code.add(a);
	const got = map.addresses[a];
	if (!got || got[0] !== i.file || got[1] !== i.line)
		fault(`${a} (${i.file}:${i.line}) maps to ${JSON.stringify(got)}`);
	else if (estimated.has(a))
		fault(`${a} (${i.file}:${i.line}) is only DeZog's fill, not a T record`);
}
for (const a of Object.keys(map.addresses)) {
	if (!estimated.has(a) && !code.has(a)) fault(`${a} has a T record but starts no instruction`);
}

// Each line with code: its first instruction is the breakpoint.
const firsts = new Map();
for (const i of instructions) {
	const key = i.file + ':' + i.line;
	if (!firsts.has(key)) firsts.set(key, hex4(i.address));
}
for (const [key, a] of firsts) {
	if (map.lines[key] !== a) fault(`breakpoint of ${key} is ${map.lines[key]}, not ${a}`);
}
for (const key of Object.keys(map.lines)) {
	if (!firsts.has(key)) fault(`${key} has a breakpoint but makes no code`);
}

// Labels and equates, with the 16-bit value the listing shows.
for (const [name, want] of labels) {
	const got = map.labels[name];
	if (!got) { fault(`label ${name} unknown to DeZog`); continue; }
	const value = parseInt(got.raw, 16) & 0xFFFF;
	if (value !== want.value || got.file !== want.file || got.line !== want.line)
		fault(`label ${name}: ${JSON.stringify(got)}, listed ${JSON.stringify(want)}`);
}
for (const name of Object.keys(map.labels)) {
	if (!labels.has(name)) fault(`DeZog knows a label ${name} that the listing does not define`);
}

// The runs: every instruction started is one DeZog maps through a T record.
const executed = new Set();
for (const trace of traces) {
	for (const a of fs.readFileSync(trace, 'utf8').split('\n').filter(Boolean)) {
		const pc = a.slice(0, 4).toUpperCase();
		executed.add(pc);
		if (!code.has(pc) || !map.addresses[pc]) fault(`${trace}: executed ${pc}, not a mapped instruction`);
	}
}

if (faults.length) {
	for (const f of faults.slice(0, 30)) console.log('  ' + f);
	if (faults.length > 30) console.log(`  ... ${faults.length - 30} more`);
	process.exit(1);
}
const run = traces.length ? `, ${executed.size} executed addresses mapped` : '';
console.log(`${Object.keys(map.addresses).length} addresses, ${Object.keys(map.lines).length} lines, ` +
	`${Object.keys(map.labels).length} labels${run}`);
