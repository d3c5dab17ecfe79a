#pragma once
#include <QString>

#include <functional>

namespace vx {

class Database;
class TakvimDeposu;

// What a run of the calendar synchronisation asks, tells and shows. Empty hooks go through
// the dialog seam (a yes/no question, a warning); an empty progress hook shows nothing.
struct TakvimKancalari {
    std::function<bool(const QString& Soru)> sor;
    std::function<void(const QString& Mesaj)> bildir;
    // The progress: Deger of EnCok, set once with 0 at the start.
    std::function<void(int Deger, int EnCok)> ilerle;
};

// What a run did, for the caller and the tests.
struct TakvimSonucu {
    bool tamam = false;        // both passes ran to the end
    int olusturulanOlay = 0;   // notes sent as new events
    int guncellenenOlay = 0;   // events set from their notes
    int silinenNot = 0;        // notes whose event was gone
    int silinenOlay = 0;       // orphans deleted
    int eklenenNot = 0;        // events taken in as notes
    int guncellenenNot = 0;    // notes set from their events
};

// The two passes between the user's calendar notes (UYARI, GRUP "Takvim", KNO the user) and
// the calendar: pass 1 sends the notes, pass 2 takes in the events. MAILSYNCMASTER decides
// which side wins a matched pair ("Vorta BYS" the notes, "Outlook" the events, anything
// else neither). The calendar is saved after each pass; an error ends the run with its
// message and leaves what was written consistent on both sides.
TakvimSonucu takvimEsitle(Database& db, TakvimDeposu& Takvim, const QString& Kullanici, const TakvimKancalari& k = {});

// The whole run on a calendar file: a file that cannot be read ends it with its message
// before anything is done.
TakvimSonucu takvimDosyasiEsitle(Database& db, const QString& Dosya, const QString& Kullanici,
                                 const TakvimKancalari& k = {});

// "Gönder / Al" runs only with MAILYONTEM "Outlook" and the local mail store in place.
bool takvimEsitlemeAcik();

} // namespace vx
