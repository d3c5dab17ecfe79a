#pragma once
#include <QString>

namespace vx {

// The rows a created or upgraded firm database needs before anybody can work in it.
// Each routine adds only what is missing, so running it on a database in use changes
// nothing a user entered; only DOVIZ is rebuilt from the parameters every time. The
// seeding routines let database errors through; the data fixes ignore them.

void u4YoneticiKullaniciYap(); // administrator "99" with the installation's initial password
void u4IlkDonemYap();          // a first active period when DONEM is empty
void u4StokFisTipleriYap();    // the stock document kinds
void u4DovizleriYap();         // DOVIZ and the session's currencies from DOVKOD1..4 / DOVAD1..4
void u4KasaYap();              // the cash box "KASA"

// Code families of OKOD, one routine each.
void u4OkodUGrupYap();
void u4OkodIslahYap(); // all or nothing: only while the family has no row
void u4OkodSisYakitYap();
void u4OkodSevkIslahYap();
void u4OkodPeriyodYap();
void u4OkodAktIslahYap();
void u4OkodIsIslahYap();
void u4OkodOncelikYap();
void u4OkodOdemeSekliYap();

// Data fixes keyed by the version the database had before the upgrade; every error is
// ignored, block by block. The first runs before the tables are compared and reads the
// stored SERVIS.VERSNO itself (a database without SERVIS gets only the unkeyed block).
void u4SurumOncesiDuzelt();
// After the seeding. oncekiSurum: SERVIS.VERSNO as it stood before this run, blank when
// the database had none (a blank version receives every fix).
void u4SurumSonrasiDuzelt(const QString& oncekiSurum);

// The upgrade's post-rebuild steps after the system tables and views are copied: the
// seeding, the rights of every user, the boards, the chart of accounts and the fixes,
// in the upgrade's order. Errors of the seeding reach the caller.
void loadDefaultData(const QString& oncekiSurum);

} // namespace vx
