#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

namespace vx {

// "Personel İzinleri": the leave movements of PERSIZIN one row at a time (entitlements,
// carried-over days and leave taken).
class Tfpersizinleri : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfpersizinleri(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    void MasterShow() override;
    void TabSheet1Show() override;
    void DBGrid1DblClick() override;

    // The dependent controls of the movement and of the leave kind, enabled (and reset) by
    // what the two combo boxes show.
    void islemturuyonlendir();
    void izinturyonlendir();

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;

private:
    QString combo(const char* field) const;
    void enable(const char* field, bool on);
    void yonlendir();
    bool m_ready = false;
};

inline const QString kOnaysizIzin = QStringLiteral("Onaylanmamış İzin Gerçekleşemez");
inline const QString kAyniIzin = QStringLiteral("Bu tarihler arasında kayıtlı bir izin var.");

// Opens the leave rows: a value not read, new-record mode, a value not read, the list
// option ("1" hides the list).
Tfpersizinleri* persizinleriAc(const QString& Diger, bool YeniKayit, const QString& Diger2, const QString& ListeGizle);

void declarePersizinleri();

} // namespace vx
