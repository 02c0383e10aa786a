#pragma once
// Plays one scene frame by frame above its model: the action step, the drawing step with its fade,
// and the start and end of play. The scene keeps its state; the runtime is what moves it on, so a
// model that is only read, written or fuzzed never runs a frame.

class TDGDibContext;
class TDGScene;

class TSceneRuntime {
public:
    explicit TSceneRuntime(TDGScene& Scene) : FScene(Scene) { }

    // Applies the queued deletions and additions, checks the sounds, gives out the buffered keys,
    // then runs each visible object's Action, animations and OnAction in z-order; the z-order
    // requests and the sounds queued during the step follow.
    void DoAction(TDGDibContext* ADib);
    // Each visible object in view with its OnBeforeDraw and OnDraw scripts, the hot-track frame,
    // the caret, then the fade.
    void DoDraw(TDGDibContext* ADib);
    // Prepares the scene's scripts and procedures, links the parents, runs each object's
    // BeforePlay and Initialize and then the scene's OnInit.
    void BeforePlay();
    // The scene's OnClose, then every sound stops without telling its object.
    void EndPlay();
    // Starts the sounds queued during a step, the last queued first.
    void PlayQueuedSounds();

private:
    void StepFade(TDGDibContext* ADib);

    TDGScene& FScene;
};
