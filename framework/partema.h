#pragma once
#include "framework/baseformdbm.h"

class QGroupBox;
class QListWidget;

namespace vx {

class DBEdit;
class TQDXDBComEdit5;

// "Temalar": the colour themes of PARTEMA, one element's colours at a time with a preview.
class Tfpartema : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfpartema(QWidget* parent = nullptr);

    DBEdit* edtTemaKod;
    QListWidget* lstEleman;
    QGroupBox* grpRenk;
    TQDXDBComEdit5 *edtRenk1, *edtRenk2;
    QWidget* tbGradient;

    void MasterShow() override;
    void lstElemanClick();
    // The two preview colours (COLORREF) as the edits show them.
    unsigned previewColour1() const;
    unsigned previewColour2() const;

protected:
    void dSetNewRecord() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void refreshPreview();
};

void partemaAc();

} // namespace vx
