|SLD.data.version|1
||K|KEYWORDS|WPMEM,LOGPOINT,ASSERTION
prog.z|1||0|-1|-1|Z|pages.size:65536,pages.count:32,slots.count:1,slots.adr:0
./inc.z|2||0|0|256|T|
./inc.z|2||0|0|257|T|
./inc.z|2||0|0|258|T|
prog.z|7||0|0|259|T|
