// Where asked-for clips are rendered outside a frame: a worker thread natively, browser tasks
// between frames on the web (web_clip_worker.cpp). Used by the clip library only.
#pragma once

namespace tw {

class AudioClip;

/// Queues `clip` (already taken as requested) to be rendered soon, in the order asked.
void RenderInBackground(const AudioClip& clip);
/// Blocks until every queued clip is rendered.
void WaitForBackgroundRenders();

}  // namespace tw
