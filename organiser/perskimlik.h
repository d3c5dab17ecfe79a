#pragma once
#include <QString>

class QWidget;

namespace vx {

class Database;
class DataSet;
class QueryDataSet;

// The personnel identity card, printed in two sides from the designs "persr_on" and
// "persr_arka" with the person as the data set "frx_persr_arkadb".

// The photo of the card: the file of the document the panel's list stands on, inside the
// document tree; empty when there is none or it lies outside.
QString persKimlikFoto(QueryDataSet& Belgeler);

// The row the front prints: every column of the person, the name of the service firm
// (YSKODU's account, or the firm's own name without one) as YETSERADI, the three picture
// paths as KIMLIK_FOTO, KIMLIK_UST, KIMLIK_ALT and their pictures as FOTO, UST, ALT.
void persKimlikVerisi(Database& db, const QString& PKodu, const QString& Foto, const QString& Ust, const QString& Alt,
                      DataSet& Veri);

// "Kimlik bas (ön yüz)": refuses a blank identity number and a missing picture file (the
// upper and lower backgrounds of parameters KIMLIKUST and KIMLIKALT, then the photo of the
// document list Belgeler stands on), else shows the front.
void persKimlikOnYuz(Database& db, const QString& PKodu, const QString& Barkod, QueryDataSet& Belgeler, QWidget* Owner);
// "Kimlik bas (arka yüz)": the identity number as a bar code, the identity, social security
// and blood group, and the four lines of parameters KIMLIKARKA1..4 as the design's
// parameters of the same names.
void persKimlikArkaYuz(Database& db, const QString& PKodu, const QString& Barkod, QWidget* Owner);

} // namespace vx
