#pragma once
// The object kinds of this library, registered with the scene's kind table by the program that
// plays scenes (the scene reader knows a kind only once it is registered): the label (30) and the
// bitmap-font object (40).

void RegisterSceneObjectKinds();
