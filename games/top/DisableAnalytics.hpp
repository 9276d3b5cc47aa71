#pragma once
// The game collects nothing: at start, every usage-analytics and performance-reporting switch the
// platform has is turned to its "off" side. No namespace, as the start hook's name is global.

class DisableAnalytics {
 public:
  // Start hook: runs once before the first scene.
  static void OnRuntimeMethodLoad();
};
