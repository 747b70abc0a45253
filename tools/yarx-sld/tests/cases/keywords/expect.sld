|SLD.data.version|1
||K|KEYWORDS|WPMEM,LOGPOINT,ASSERTION
prog.z|1||0|-1|-1|Z|pages.size:65536,pages.count:32,slots.count:1,slots.adr:0
prog.z|3||0|0|32768|L|,start,
prog.z|3||0|0|32768|T|
prog.z|3||0|0|32768|K|; LOGPOINT [init] hl=${hex:HL}
prog.z|4||0|0|32771|T|
prog.z|4||0|0|32771|K|; ASSERTION A < 10
prog.z|5||0|0|32772|T|
prog.z|6||0|0|32773|T|
prog.z|7||0|0|32774|L|,msg,
prog.z|7||0|0|32774|K|; WPMEM msg, 1
prog.z|8||0|0|32775|L|,buffer,
prog.z|8||0|0|32775|K|; WPMEM, 4, w
prog.z|12|prog.z|10|0|32779|T|
prog.z|12|prog.z|10|0|32779|K|; ASSERTION B = 0
