#pragma once
// Converting a skin's arms from one shape to the other so that they keep their look: the
// pixels move to the other shape's layout (SkinLayout.h), both layers.
//
// On the front, back, top and bottom of each arm and sleeve the column next to the body's
// middle is dropped (classic to slim) or repeated (slim to classic); the other columns keep
// their order. The sides keep their pixels (the inner side moves with the faces before it).
// The pixels of the old layout that the new one leaves out become transparent.
//
// Which column is next to the middle follows from where each face's columns run (FacesOf):
// the top, bottom and front run along the character's left (+x), the back the other way. The
// right arm stands at -x, so its inner column (I; o the outer one) is the last of its top,
// bottom and front and the first of its back; the left arm mirrors it. File space, a box from
// its corner (u, v), classic:
//
//   right arm (40, 16)          top       bottom
//                             o . . I    o . . I
//                  right      front      left       back
//                 . . . .    o . . I    . . . .    I . . o
//
//   left arm (32, 48)           top       bottom
//                             I . . o    I . . o
//                  right      front      left       back
//                 . . . .    I . . o    . . . .    o . . I
//
// (the right arm's "left" side and the left arm's "right" side are against the body).
#include "app/document/ArmShape.h"
#include "app/document/SkinDocument.h"
#include "app/model/SkinLayout.h"

namespace app {

// The column next to the body's middle of the face `side` of width `width`, of the right arm
// (or its sleeve) when `rightArm`, else of the left one. Meaningful for the top, bottom,
// front and back.
int InnerArmColumn(bool rightArm, FaceSide side, int width);

// The skin's arms, drawn as `from`, redrawn as `to` with their look kept: one Replace of the
// document (one notice). Nothing when the shapes are the same. The model's shape is not
// changed here (Character::SetArmShape).
void ConvertArmPixels(SkinDocument& skin, ArmShape from, ArmShape to);

}  // namespace app
