// Records of focus rooms as the service's remote procedures return them.

export interface FocusGroup {
  id: string;
  name: string;
  avatar: string;
  introduction: string;
  category: number;
  capacity: number;
  memberCount: number;
  focusingCount: number;
  ownerId: string;
  ownerName: string;
  ownerAvatar: string;
  inviteCode: string;
  joined: boolean;
  passwordRequired: boolean;
  public: boolean;
}

export interface FocusGroupLimits {
  createdCount: number;
  createLimit: number;
  joinedCount: number;
  joinLimit: number;
}

export interface FocusGroupMembership {
  groups: FocusGroup[];
  selectedId: string | null;
  currentUserId: string;
  hasFocusSession: boolean;
  shareFocus: boolean;
  limits: FocusGroupLimits;
  focusImageType: 0 | 1;
}

export interface FocusGroupMember {
  id: string;
  name: string;
  avatar: string;
  scene: number;
  focusing: boolean;
  studyMode: boolean;
  todayDurationSeconds: number;
  displaySeconds?: number | null;
  durationSeconds?: number | null;
  clockRate: number;
  clockObservedAt?: number | null;
  clockExpiresAt?: number | null;
  usageDays: number;
}

export interface FocusGroupPresenceSession {
  status: 'running' | 'paused';
  phase: 'focus' | 'rest';
  studyMode: false;
  accumulatedMs: number;
  totalFocusMs: 0;
  segmentStartedAt: number;
  durationMs: null;
}

export interface FocusGroupPresence {
  session: FocusGroupPresenceSession | null;
  syncedThrough?: number;
}

export interface FocusGroupFields {
  name: string;
  introduction: string;
  capacity: number;
  category: number;
  public: boolean;
  passwordEnabled: boolean;
  password: string;
  avatar: string;
}

export interface FocusGroupRules {
  enabled: boolean;
  checkType: 'day' | 'week';
  time: string;
  weekday: number;
  minimumMinutes: number;
  minimumDayMinutes: number;
  minimumWeekMinutes: number;
  skipWeekend: boolean;
  skipHoliday: boolean;
  holidayDates: string[];
  leaveTimes: number;
  handling: 'kick' | 'public';
  leaveCalendar?: { remaining: number; dates: { date: string; status: string }[] };
  leaveRemaining?: number;
}

export interface FocusGroupRankEntry {
  id: string;
  name: string;
  avatar: string;
  durationSeconds: number;
}

export interface FocusGroupPublicity {
  checkType: 'day' | 'week';
  weekday: number;
  time: string;
  date: string;
  status: string;
  members: FocusGroupRankEntry[];
  pendingCount: number;
}

export interface FocusGroupAttendanceCell {
  date: string;
  status: 'pass' | 'ok' | 'qualified' | 'fail' | 'violation' | 'unqualified' | 'leave';
  seconds: number;
  intervals: { startMinute: number; endMinute: number; seconds: number }[];
}

export interface FocusGroupAttendance {
  dates: string[];
  rows: { id: string; name: string; avatar: string; cells: FocusGroupAttendanceCell[] }[];
}

export interface FocusGroupMemberFocus {
  joinedText: string;
  private: boolean;
  totalSeconds: number;
  categories: { name: string; seconds: number }[];
}
