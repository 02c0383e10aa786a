#pragma once
// What sceneview draws for a scene as its host: the objects that a scene leaves to its host to
// draw (kind 255), each as a wooden plate bearing the object's name.

class TDGViewer;

// Binds the drawing to both scenes of the viewer's player (made when it has none yet).
void InstallHostDrawing(TDGViewer& view);
