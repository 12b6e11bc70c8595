"""Read an iCalendar file with Debian's python3-icalendar: print the number
of events, or every problem the parser or the checks find."""
import sys

import icalendar

with open(sys.argv[1], 'rb') as f:
    data = f.read()
calendar = icalendar.Calendar.from_ical(data)
problems = list(calendar.errors)
events = 0
for component in calendar.walk():
    problems += [f'{component.name}: {e}' for e in component.errors]
    if component.name != 'VEVENT':
        continue
    events += 1
    for field in ('UID', 'DTSTAMP', 'DTSTART', 'DTEND', 'SUMMARY', 'DESCRIPTION'):
        if field not in component:
            problems.append(f'event {events} has no {field}')
    start, end = component.decoded('DTSTART'), component.decoded('DTEND')
    if not start < end or start.utcoffset() is None or start.utcoffset().total_seconds() != 0:
        problems.append(f'event {events}: {start} to {end}')
# Written back, the calendar holds the same text.
if icalendar.Calendar.from_ical(calendar.to_ical()).to_ical() != calendar.to_ical():
    problems.append('the calendar does not read back')
print('\n'.join(problems) if problems else f'events {events}')
