; The format is 0
; High value is 224
; Low value is 15

    db $0B,$01,$01,$03,$03,$09,$32,$30,$4E,$53,$65,$6B,$BC,$5D,$7F,$00
