#pragma once

namespace vx {

// Makes a new document out of the document SourceKey, by conversion kind Kind:
//  1 quotation → order         2 quotation copy           3 stored quotation revision → quotation
//  6 order → waybill           7 waybill → invoice         8 order copy
// 10 service slip copy        11 slip → waybill           12 slip → invoice
// 13 slip → quotation         14 slip → order             15 opportunity copy
// 16 opportunity → quotation  17 automatic slip → invoice 18 automatic slip → waybill
// 19 recipe copy              20 training record copy     21 quotation → invoice
// 22 quotation → waybill      23 ledger voucher copy
// Returns the new header's key; 0 for any other kind, and for a recipe copy whose new code
// is cancelled or exists already ("Recete kodu mevcut"). The recipe code is asked before
// anything is written; the whole conversion (counters, header, lines, the account movement
// of a new invoice, kind 7's waybill lines, the quotation's package lines) is one
// transaction, so an error leaves nothing behind.
double u4BelgeAktar(int Kind, double SourceKey);

} // namespace vx
