#pragma once
#include <QDateTime>
#include <QString>

namespace vx {

// Theme colours as Windows COLORREF values (0x00BBGGRR).
struct TemaRenk {
    unsigned MENUTBAR1 = 0xFFFFFF, MENUTBAR2 = 0x9E3A05;
    unsigned MENUZEMIN1 = 0xFFFFFF, MENUZEMIN2 = 0x9E3A05;
    unsigned BILGIGIRIS1 = 0xFFFFFF, BILGIGIRIS2 = 0x9E3A05;
    unsigned MAINMENU = 0x9E3A05;
    unsigned LISTEZEMIN = 0xFFEBE7;
    unsigned LISTEINDEX = 0xEFD3C6;
    unsigned LISTECAPTEXT = 0x840000;
    unsigned LISTECAPZEMIN = 0xFFEBE7;
    unsigned NOTNULLFIELD = 0xE0E2E2;
};

// The one session of the run: user, firm, dates, decimals, currencies, folders, colours.
struct Session {
    QString KullaniciKodu;
    QString KullaniciAdi;
    QString KullaniciSifresi; // never logged, written or shown
    QString FirmaAdi;
    QString Istasyon;         // this workstation's name in its record locks; the host's name when blank
    QDateTime OturumTarihi;   // server date, no time of day
    QDateTime DonemBaslangic; // invalid while no period is active
    QDateTime DonemBitis;
    QString ProgramKlasoru; // with a trailing separator
    QString SistemKlasoru;
    QString GenelKlasor;
    QString MailTempKlasoru;
    QString DovizKodlari[4];
    QString DovizAdlari[4];
    QString TelefonFormati;
    int TutarOndalik = 0;
    int FiyatOndalik = 0;
    int DovizTutarOndalik = 0;
    int MiktarOndalik = 0;
    TemaRenk TemaRenkleri;
    unsigned SaltOkunurRenk = 0xC4C0BD; // #BDC0C4

    void clearUser();
};

Session& session();

// COLORREF (0x00BBGGRR) to and from red-green-blue (0xRRGGBB).
constexpr unsigned colorRefToRgb(unsigned c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

} // namespace vx
