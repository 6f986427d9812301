#pragma once
// An editable combo box whose typed text stays as typed: Qt would otherwise
// complete it from the items ("s" becomes "S", "5600" becomes "56000") and
// add it to them on Enter.
#include <QComboBox>

inline void MakeTypedCombo(QComboBox *combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
}
