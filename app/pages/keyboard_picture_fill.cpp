/*
 * Rebuilds a page's keyboard picture from a layout: it clears the old key items, sets the
 * background image from the keyboard folder and the picture size, adds one item per layout key,
 * then updates the control.
 */
#include "app/pages/keyboard_picture_fill.h"

#include "device/layout_file.h"
#include "oxa/keyboard/keyboard_ctrl.h"

void FillKeyboardPicture(OXA::KeyboardCtrl* picture, const LayoutFile& layout)
{
    if (!picture) return;
    // Clearing first keeps the keys of an earlier layout from staying on the picture when another
    // keyboard is chosen.
    picture->ClearItem();
    picture->SetKeyboardImage(u"keyboard/"_qs + layout.picture.image);
    picture->SetWidthAndHeight(layout.picture.width, layout.picture.height);
    for (const LayoutKey& key : layout.keys)
        // The cap shows the key's legend; its tip names the key in full.
        picture->AddKeyItem(key.name, key.desc.isEmpty() ? key.name : key.desc, key.code,
                            OXA::CRect(key.rect.left, key.rect.top, key.rect.right, key.rect.bottom), CString(), 0);
    picture->UpdateControl(1, 0);
}
