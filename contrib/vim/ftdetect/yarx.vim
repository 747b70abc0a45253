" yarx sources end in .z (yarx adds that extension when a name has none).
autocmd BufNewFile,BufRead *.z setfiletype yarx
