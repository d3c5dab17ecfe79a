#pragma once
#include <QString>

#include <functional>
#include <initializer_list>

class QKeyEvent;
class QToolButton;

namespace vx {

class DataSet;
class TfBaseFormDBM;
class Tfmastdet2i;

// What the in-memory line grids of the request and price-request forms share.

// A refusal of a save's check: its message (caption "Uyarı"), then the silent abort.
[[noreturn]] void satirReddet(const QString& Mesaj);
// Runs a save's checks; a refusal adds "Kayıt işlemi tamamlanamadı" after its own message.
void kayitKontrolleri(const std::function<void()>& Kontroller);
// A code that must exist (offered as a new card when missing); Kosul may name one parameter,
// bound to KosulDegeri.
bool kodMevcut(const QString& Tablo, const QString& Alan, const QString& Kod, const QString& Kosul = QString(),
               const QString& KosulDegeri = QString());
// Moves the current line one up (-1) or down (+1): the two lines exchange their REFNO and
// their places, the cursor follows the moved line; nothing at either end.
void refnoIleTasi(DataSet& Satirlar, int Yon);
// The up/down buttons in the strip beside the form's line grid (Tasi gets -1 or +1).
void satirTasiDugmeleri(Tfmastdet2i& Form, QToolButton*& Yukari, QToolButton*& Asagi, const std::function<void(int)>& Tasi);
// A document's file name from its number or account: the characters a name cannot hold
// made blanks, no folder part, no leading dots ("belge" when nothing is left).
QString guvenliDosyaAdi(const QString& Ad);
// The entry page's edits of key numbers show whole numbers.
void tamSayiKutulari(TfBaseFormDBM& Form, std::initializer_list<const char*> Alanlar);
// Ctrl+Up / Ctrl+Down move the line; yes when the key was used.
bool satirTusu(Tfmastdet2i& Form, QKeyEvent* e, const std::function<void(int)>& Tasi);

} // namespace vx
