|SLD.data.version|1
||K|KEYWORDS|WPMEM,LOGPOINT,ASSERTION
prog.z|1||0|-1|-1|Z|pages.size:65536,pages.count:32,slots.count:1,slots.adr:0
prog.z|6||0|0|0|T|
prog.z|7||0|0|2|T|
prog.z|7||0|0|2|K|; WPMEM 0, 1
prog.z|8|prog.z|3|0|3|T|
prog.z|9|prog.z|3|0|4|T|
