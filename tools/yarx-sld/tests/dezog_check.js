// Compares what DeZog makes of an SLD file (sld-map's JSON) with what yarx's
// own listing says the program is: the listing, written with every line and
// every macro expansion shown (yarx -L -m), gives each instruction's file,
// line, address and bytes, each data line's bytes, and each label.
//
//   node dezog_check.js [--macro-lines body] SOURCE LISTING MAP.json [TRACE...]
//   node dezog_check.js [--macro-lines body] SOURCE LISTING --sld FILE.sld [TRACE...]
//
// With --sld, where DeZog's reader is not at hand, the map is the SLD
// file's own records read plainly: its T records, each line's first one,
// its L records. With --macro-lines body, a macro expansion's lines are the
// lines of the macro's body, found in its definition in the source.
//
// It runs where yarx ran. Files are compared by the file a name names
// (DeZog shortens a name that it finds, as ./a.z to a.z), and DeZog may
// know each file by one name only.
//
// DeZog must have loaded the file with no warning; every instruction's
// address must map to its line (a T record, not DeZog's fill after one);
// no other address may have a T record (so none inside data); each line's
// breakpoint is its first instruction; every label and equate is known with
// its value and line (the symbols rsym reads, on the rsym line). Each TRACE holds the addresses a run started an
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
			// DeZog's number: a long address of bank 0 with a page, else the value.
			const raw = +f[4] >= 0 ? value + 0x10000 : value;
			map.labels[name] = {raw: (raw < 0 ? '-' : '') + Math.abs(raw).toString(16).toUpperCase(),
				file: f[0], line: +f[1]};
		}
	}
	return map;
}

const args = process.argv.slice(2);
const bodyLines = args[0] === '--macro-lines' && args[1] === 'body';
if (args[0] === '--macro-lines') args.splice(0, 2);
const plain = args[2] === '--sld';
const [source, listingFile, mapFile, ...traces] = plain ? [...args.slice(0, 2), ...args.slice(3)] : args;
const map = plain ? plainMap(mapFile) : JSON.parse(fs.readFileSync(mapFile, 'utf8'));
const faults = [];
const fault = (text) => faults.push(text);

const dataWords = new Set(['defb', 'defw', 'defs', 'defm', 'db', 'dw', 'ds', 'ascii']);

// The file a name names, or the name itself where it names none.
function identity(name) {
	try {
		const st = fs.statSync(name);
		return st.dev + ':' + st.ino;
	} catch (e) {
		return 'name ' + name;
	}
}
const sameFile = (a, b) => a === b || identity(a) === identity(b);

// The listing: "NNNN:<TAB>AAAA  BYTES<TAB>text" or "NNNN:<TAB><TAB><TAB>text",
// continuation bytes on "<TAB>      BYTES" lines, "**** FILE ****" where the
// file changes.
function readListing(text) {
	const lines = [];
	let file = source;
	for (const row of text.split('\n')) {
		if (/^(Statistics|Error report|Symbol Table):/.test(row)) break;
		if (row.startsWith('**** ') && !files.includes(row.slice(5, -5))) files.push(row.slice(5, -5));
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

// The macros the sources define: each one's file and the lines of its body
// (up to its endm), and their first words.
function readMacros() {
	const macros = new Map();
	for (const file of files) {
		let text;
		try { text = fs.readFileSync(file, 'latin1').split('\n'); } catch (e) { continue; }
		for (let i = 0; i < text.length; i++) {
			const m = /^([^\s:;]+):?\s+macro\b/i.exec(text[i]);
			if (!m) continue;
			const body = [];
			for (let j = i + 1; j < text.length; j++) {
				body.push({line: j + 1, word: parts(text[j]).word});
				if (body[body.length - 1].word === 'endm') break;
			}
			macros.set(m[1].toLowerCase(), {file, body});
		}
	}
	return macros;
}

// Each listed line's place for DeZog: its own, or with --macro-lines body,
// inside an expansion (listed under the call's number) its body line. The
// listing shows every body line of an expansion, its endm too, in order;
// an expansion inside one opens a body of its own, and an empty line
// follows each expansion's endm.
function placeLines(listed) {
	const macros = readMacros();
	const open = [];  // the expansions in progress, innermost last
	let call, closed = false;
	for (const l of listed) {
		l.place = {file: l.file, line: l.line};
		const word = parts(l.text).word;
		const inCall = call && l.file === call.file && l.line === call.line;
		if (!inCall) open.length = 0;
		const separator = closed && l.text === '';  // the empty line listed after an expansion
		closed = false;
		if (separator) continue;
		if (open.length) {
			const frame = open[open.length - 1];
			const body = frame.macro.body[frame.next++];
			if (!body) { fault(`${l.file}:${l.line}: more expansion lines than the body of ${frame.name}`); continue; }
			if (body.word !== word) fault(`${l.file}:${l.line}: listed '${word}', body line ${frame.macro.file}:${body.line} has '${body.word}'`);
			if (bodyLines) l.place = {file: frame.macro.file, line: body.line};
			if (body.word === 'endm') {
				open.pop();
				closed = true;
			}
		} else {
			call = {file: l.file, line: l.line};
		}
		if (macros.has(word) && !/^\S+:?\s+macro\b/i.test(l.text))
			open.push({name: word, macro: macros.get(word), next: 0});
	}
}

const files = [source];
const listing = fs.readFileSync(listingFile, 'utf8');
const listed = readListing(listing);
placeLines(listed);
const instructions = [];
const labels = new Map();
const rsymLines = [];
for (const l of listed) {
	const {label, equate, word} = parts(l.text);
	const name = (label || equate || '').toLowerCase().slice(0, 40);
	if (name && l.address !== undefined)
		labels.set(name, {value: l.address, file: l.place.file, line: l.place.line, equate: word === 'equ'});
	if (l.size > 0 && !dataWords.has(word)) instructions.push(l);
	if (word === 'rsym') rsymLines.push(l.place);
}
// The symbol table's other symbols came from rsym's files (macros aside).
const table = (/^Symbol Table:\n([^]*)$/m.exec(listing) || [])[1] || '';
const macroNames = new Set(listed.map((l) => (/^([^\s:;]+):?\s+macro\b/i.exec(l.text) || [])[1]).filter(Boolean)
	.map((n) => n.toLowerCase()));
for (const m of table.matchAll(/(\S+)\s+=?\s*([0-9a-f]+)\+?/g)) {
	const name = m[1].toLowerCase();
	if (labels.has(name) || macroNames.has(name)) continue;
	if (rsymLines.length !== 1) { fault(`symbol ${name} is defined by no line`); continue; }
	labels.set(name, {value: parseInt(m[2], 16), ...rsymLines[0], read: true});
}

if (map.errors.length) fault('DeZog reports: ' + JSON.stringify(map.errors));

// Every instruction's address is its line's, through a T record.
const estimated = new Set(map.estimated);
const code = new Set();
for (const i of instructions) {
	const a = hex4(i.address);
	code.add(a);
	const got = map.addresses[a];
	const where = `${i.place.file}:${i.place.line}`;
	if (!got || !sameFile(got[0], i.place.file) || got[1] !== i.place.line)
		fault(`${a} (${where}) maps to ${JSON.stringify(got)}`);
	else if (estimated.has(a))
		fault(`${a} (${where}) is only DeZog's fill, not a T record`);
}
for (const a of Object.keys(map.addresses)) {
	if (!estimated.has(a) && !code.has(a)) fault(`${a} has a T record but starts no instruction`);
}

// DeZog's names: one for each file in each of its maps (it shortens those
// it finds, and its address map shortens ./a.z to a.z where the line map
// keeps the name written).
const split = (key) => [key.slice(0, key.lastIndexOf(':')), +key.slice(key.lastIndexOf(':') + 1)];
for (const [what, names] of [['addresses', Object.values(map.addresses).map((p) => p[0])],
	['lines', Object.keys(map.lines).map((k) => split(k)[0])],
	['labels', Object.values(map.labels).map((l) => l.file)]]) {
	const byFile = new Map();
	for (const name of new Set(names)) {
		const id = identity(name);
		if (byFile.has(id)) fault(`DeZog's ${what} name one file twice: ${byFile.get(id)} and ${name}`);
		else byFile.set(id, name);
	}
}
const fileLine = (file, line) => identity(file) + ':' + line;

// Each line with code: its first instruction is the breakpoint.
const firsts = new Map();
for (const i of instructions) {
	const key = fileLine(i.place.file, i.place.line);
	if (!firsts.has(key)) firsts.set(key, {where: `${i.place.file}:${i.place.line}`, address: hex4(i.address)});
}
const breakpoints = new Map();
for (const [k, a] of Object.entries(map.lines)) breakpoints.set(fileLine(...split(k)), {where: k, address: a});
for (const [key, want] of firsts) {
	const got = breakpoints.get(key);
	if (!got || got.address !== want.address)
		fault(`breakpoint of ${want.where} is ${got && got.address}, not ${want.address}`);
}
for (const [key, got] of breakpoints) {
	if (!firsts.has(key)) fault(`${got.where} has a breakpoint but makes no code`);
}

// Labels and equates, with the 16-bit value the listing shows: an address
// of bank 0 (1xxxx) for a label, the plain number for an equate (of a
// symbol rsym read, whichever it is).
for (const [name, want] of labels) {
	const got = map.labels[name];
	if (!got) { fault(`label ${name} unknown to DeZog`); continue; }
	const raw = parseInt(got.raw, 16);
	const value = want.read ? raw & 0xFFFF : want.equate ? raw : raw - 0x10000;
	if (value !== want.value || !/^[0-9A-F]+$/.test(got.raw) || !sameFile(got.file, want.file) ||
		got.line !== want.line)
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
