// The steps of contrib/vscode/launch.json, one configuration a line:
//   TASK-COMMAND <TAB> SLD <TAB> IMAGE <TAB> LOAD-ADDRESS <TAB> EXEC-ADDRESS <TAB> MEMORY-MODEL
// where TASK-COMMAND is the command of the task (in tasks.json) that the
// configuration runs first. Fails on a configuration that is not for zsim,
// or whose task is missing or runs elsewhere than in the workspace folder.
//   node launch_steps.js launch.json tasks.json
'use strict';
const fs = require('fs');
const [launchFile, tasksFile] = process.argv.slice(2);
const configurations = JSON.parse(fs.readFileSync(launchFile, 'utf8')).configurations;
const tasks = JSON.parse(fs.readFileSync(tasksFile, 'utf8')).tasks;
let bad = 0;
for (const c of configurations) {
	const task = tasks.find((t) => t.label === c.preLaunchTask);
	const problem = c.type !== 'dezog' || c.remoteType !== 'zsim' ? 'not a zsim configuration' :
		!task ? `no task "${c.preLaunchTask}"` :
		task.options.cwd !== c.rootFolder ? 'the task runs outside rootFolder' :
		c.sjasmplus.length !== 1 || c.loadObjs.length !== 1 ? 'not one SLD file and one image' : '';
	if (problem) { console.error(`${c.name}: ${problem}`); bad++; continue; }
	console.log([task.command, c.sjasmplus[0].path, c.loadObjs[0].path, c.loadObjs[0].start,
		c.execAddress, c.zsim.memoryModel].join('\t'));
}
process.exit(bad ? 1 : 0);
